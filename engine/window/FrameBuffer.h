#pragma once
#include "engine/window/PngFile.h"

namespace Engine {

// A picture the GL context draws into: colour and depth, the size of the
// output, with several samples a pixel for smooth edges when asked (then
// resolved into a plain picture once drawn). Windows show it by copying it to
// their own buffer; screenshots read it back.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Creates or resizes it (the context must be current) with `samples` a
    // pixel (1: none; more than GL offers: GL's most); false when GL refuses.
    bool Resize(int width, int height, int samples = 1);
    // Resize in two steps: the storage, megabytes the driver clears, on any
    // context sharing objects with the drawing one (so on another thread
    // meanwhile); then, once that context has finished, the frame buffer
    // object on the drawing context (false when GL refuses).
    void Allocate(int width, int height, int samples = 1);
    bool Attach();
    void Bind() const;
    // Turns the samples into the finished picture (nothing with one sample);
    // after drawing, before showing or reading.
    void Resolve() const;
    // Copies it to the window's back buffer.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // Reads the bound read buffer (this one, or the window's with `fromWindow`)
    // into an opaque picture, rows top to bottom.
    PngFile::Image Read(bool fromWindow = false) const;
    // The same as GL has it, for PngFile::Write (bottomUp and opaque set):
    // no pass over the pixels to turn or fill them.
    PngFile::Image ReadAsIs(bool fromWindow = false) const;
    // GL's rows [firstRow, firstRow + rows), counted from the bottom, into
    // `pixels` as GL has them (see ReadAsIs), each pixel's bytes blue, green,
    // red, alpha with `bgra` (the order the picture is stored in: read
    // without a conversion).
    void ReadRows(int firstRow, int rows, uint8_t* pixels, bool bgra,
                  bool fromWindow = false) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    void ReleaseStorage();
    // The picture that is shown and read: the resolved one when multisampled.
    unsigned picture() const { return resolved_ ? resolved_ : framebuffer_; }
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    bool colorTexture_ = false;  // color_ is a texture (one sample), not a render buffer
    unsigned depth_ = 0;
    unsigned resolved_ = 0, resolvedColor_ = 0;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    bool attached_ = false;  // the frame buffer objects are of the current storage
};

}  // namespace Engine
