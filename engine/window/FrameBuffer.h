#pragma once
#include "engine/window/PngFile.h"

namespace Engine {

// A picture the GL context draws into: colour and depth, the size of the
// output. Windows show it by copying it to their own buffer; screenshots read
// it back.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Creates or resizes it (the context must be current); false when GL refuses.
    bool Resize(int width, int height);
    void Bind() const;
    // Copies it to the window's back buffer.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // Reads the bound read buffer (this one, or the window's with `fromWindow`)
    // into an opaque picture, rows top to bottom.
    PngFile::Image Read(bool fromWindow = false) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace Engine
