#pragma once
#include <cstdint>
#include <functional>

namespace Engine {

// Stretches a picture to twice its width and height, filtered (each new
// pixel three parts its nearest source pixel to one part the next one, along
// both axes, as a GPU's linear filter does at this scale), for a 3D scene
// drawn at half size under a full-size UI. Pixels are four bytes of any
// order; edges repeat their last pixel.
class DoubleSize {
public:
    // `to` is `width` x `height` (at most twice the source's size; an odd one
    // leaves out the source's last half pixel), rows in the source's order.
    // With more than one band, the bands of rows are stretched on a few
    // threads kept for it, and `done(firstRow, endRow)` is called on this
    // thread for each band in order as soon as its rows are written (so that
    // they can be sent on while the rest are still being stretched).
    static void Stretch(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                        int width, int height, int bands = 1,
                        const std::function<void(int firstRow, int endRow)>& done = {});
};

}  // namespace Engine
