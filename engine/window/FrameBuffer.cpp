/*
 * Makes a picture of colour and depth to draw into, and copies it to the window or back to memory.
 * Allocate makes the storage, which contexts can share; Attach makes the frame buffer objects,
 * which they cannot, so it belongs on the drawing context. With several samples a second, plain
 * frame buffer takes the result, and Resolve must run between drawing and any copy or read. Those
 * steps finish by binding the drawing frame buffer again.
 */
#include "engine/window/FrameBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace Engine {

FrameBuffer::~FrameBuffer() {
    Release();
}

void FrameBuffer::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (resolved_) glDeleteFramebuffers(1, &resolved_);
    framebuffer_ = resolved_ = 0;
    attached_ = false;
    ReleaseStorage();
}

// color_ names either a texture or a render buffer, and colorTexture_ tells which, so this has to
// run before Allocate changes that flag. Frame buffer objects are left for Attach to replace.
void FrameBuffer::ReleaseStorage() {
    if (color_ && colorTexture_) glDeleteTextures(1, &color_);
    if (color_ && !colorTexture_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolvedColor_) glDeleteRenderbuffers(1, &resolvedColor_);
    color_ = depth_ = resolvedColor_ = 0;
    attached_ = false;
}

bool FrameBuffer::Resize(int width, int height, int samples) {
    Allocate(width, height, samples);
    return Attach();
}

void FrameBuffer::Allocate(int width, int height, int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request for 0 becomes 1, and 16 where GL offers 8 becomes 8. The inner max keeps the range
    // valid for clamp.
    samples = std::clamp(samples, 1, std::max(static_cast<int>(most), 1));
    // Compared after the clamp, so asking again for more samples than GL offers does not make the
    // storage anew.
    if (color_ && width == width_ && height == height_ && samples == samples_) return;
    ReleaseStorage();
    width_ = width;
    height_ = height;
    samples_ = samples;
    // One sample: a texture, so that a picture made on the CPU (a scene
    // stretched from a smaller one) can be written straight into it; stored
    // in the byte order given (the format left to the driver), which the
    // software rasteriser blends into fastest.
    colorTexture_ = samples == 1;
    if (colorTexture_) {
        GLint bound = 0;
        // The caller's texture binding is remembered and put back below.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Float depth: the software rasteriser clears and tests it without the
    // packing a depth-and-stencil buffer needs (nothing draws with stencil).
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT32F, width, height);
    // GL cannot read pixels straight from a multisampled buffer, so a plain one of the same size
    // and format takes the resolved colour.
    if (samples > 1) {
        glGenRenderbuffers(1, &resolvedColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Leaves the drawing frame buffer bound. After a failure attached_ stays false, so the next call
// tries again.
bool FrameBuffer::Attach() {
    if (!color_) return false;
    if (attached_) return true;
    // Older objects still refer to storage that has been released, so they are made anew.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (resolved_) glDeleteFramebuffers(1, &resolved_);
    framebuffer_ = resolved_ = 0;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (colorTexture_)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The resolved side has no depth, since Resolve copies colour alone.
    if (resolvedColor_) {
        glGenFramebuffers(1, &resolved_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolvedColor_);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    attached_ = complete;
    return complete;
}

void FrameBuffer::Resolve() const {
    if (!resolved_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    // Source and target rectangles are equal because GL does not scale while it resolves samples.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void FrameBuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// Frame buffer 0 is the window's own. A window of another size gets the picture stretched, without
// smoothing.
void FrameBuffer::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

PngFile::Image FrameBuffer::ReadAsIs(bool fromWindow) const {
    PngFile::Image image;
    image.width = width_;
    image.height = height_;
    image.bottomUp = true;
    image.opaque = true;
    // The cast comes first so that the product is computed in size_t: 1280 by 720 takes 3686400
    // bytes.
    image.rgba.resize(static_cast<size_t>(width_) * 4 * height_);
    ReadRows(0, height_, image.rgba.data(), false, fromWindow);
    return image;
}

// `pixels` must hold width * 4 * rows bytes. Rows of four-byte pixels already meet the alignment
// of 4, so GL adds no padding.
void FrameBuffer::ReadRows(int firstRow, int rows, uint8_t* pixels, bool bgra,
                           bool fromWindow) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fromWindow ? 0 : picture());
    // GL_BACK exists on the window's frame buffer but not on our own objects.
    if (fromWindow) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, firstRow, width_, rows, bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

PngFile::Image FrameBuffer::Read(bool fromWindow) const {
    PngFile::Image image = ReadAsIs(fromWindow);
    image.bottomUp = image.opaque = false;
    const size_t row = static_cast<size_t>(width_) * 4;
    // GL's rows run bottom to top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with a height of 5, rows 0 and 4, then 1 and
    // 3, while row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = image.rgba.data() + row * y;
        uint8_t* b = image.rgba.data() + row * (height_ - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // an opaque screen
    return image;
}

}  // namespace Engine
