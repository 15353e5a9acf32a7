#pragma once
#include <cstdint>

namespace Engine {

// Stretches a picture to twice its width and height, filtered (each new
// pixel three parts its nearest source pixel to one part the next one, along
// both axes, as a GPU's linear filter does at this scale), for a 3D scene
// drawn at half size under a full-size UI. Pixels are four bytes of any
// order; edges repeat their last pixel.
class DoubleSize {
public:
    // `to` is `width` x `height` (at most twice the source's size; an odd one
    // leaves out the source's last half pixel), rows in the source's order;
    // `bands` of rows are stretched at once, each on a thread of its own.
    static void Stretch(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                        int width, int height, int bands = 1);
};

}  // namespace Engine
