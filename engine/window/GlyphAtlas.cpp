/*
 * Packs glyph cells left to right, row under row, into one single-channel texture. Get looks in
 * glyphs_, then in absent_, and only then renders the glyph and copies its coverage to the pen
 * position. A glyph that finds no room sets full_, which turns new glyphs away while stored ones
 * are still served. Clear ends that state and packs from the top left corner again, so positions
 * handed out before it no longer hold.
 */
#include "engine/window/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace Engine {

// Needs i below text.size(). A byte that should continue the sequence but does not is left unread,
// so the next call starts on it: C3 41 gives U+FFFD, then 'A'.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i++);
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and cp goes 0x2, 0x82,
    // 0x20AC.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int size, int style) {
    if (!TTF_WasInit()) TTF_Init();
    font_ = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), size);
    if (!font_) return;
    // The font files have one face; bold and italic are drawn from it.
    TTF_SetFontStyle(font_, ((style & kBold) ? TTF_STYLE_BOLD : 0) |
                                ((style & kItalic) ? TTF_STYLE_ITALIC : 0));
    // A height of 40 asks for 320 pixels below, so side_ goes from 256 to 512.
    lineHeight_ = TTF_FontHeight(font_);
    // Big sizes start bigger: a few lines of glyphs fit in the first texture.
    while (side_ < kSide && side_ < lineHeight_ * 8) side_ *= 2;
    glGenTextures(1, &texture_);
    Allocate();
}

// Gives the existing texture name new storage, so texture() returns the same value after the atlas
// grows.
void GlyphAtlas::Allocate() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Zeroed, so the gaps between cells sample as nothing.
    std::vector<uint8_t> clear(static_cast<size_t>(side_) * side_, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side_, side_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 clear.data());
    // Coverage is white ink, premultiplied: every channel reads it.
    const GLint coverage[] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
    // Glyphs are drawn at their own size on whole pixels, each pixel's
    // centre on a texel's: the nearest texel is what a filter would give,
    // for a quarter of the reads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (font_) TTF_CloseFont(font_);
}

void GlyphAtlas::Clear() {
    if (full_ && side_ < kSide && texture_) {
        side_ *= 2;
        Allocate();
    }
    // absent_ is kept: what the font lacks, or what exceeds kSide, stays unavailable at any
    // texture size.
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    full_ = false;
}

int GlyphAtlas::Kerning(char32_t previous, char32_t next) const {
    if (!font_ || !previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font_, previous, next);
}

// The pointer holds until Clear, since adding to an unordered_map does not move its elements.
const GlyphAtlas::Glyph* GlyphAtlas::Get(char32_t cp) {
    if (!font_) return nullptr;
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    if (absent_.count(cp) || full_) return nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    SDL_Surface* rendered = nullptr;
    if (TTF_GlyphIsProvided32(font_, cp) &&
        TTF_GlyphMetrics32(font_, cp, &minX, &maxX, &minY, &maxY, &advance) == 0)
        rendered = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    // In RGBA32 alpha is a pixel's fourth byte on any byte order, which the copy below relies on.
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!surface) {
        absent_[cp] = true;
        return nullptr;
    }
    const int w = surface->w, h = surface->h;
    if (w + 2 > kSide || h + 2 > kSide) {
        SDL_FreeSurface(surface);
        absent_[cp] = true;
        return nullptr;
    }
    if (w + 2 > side_ || h + 2 > side_) {  // fits once the texture grows
        SDL_FreeSurface(surface);
        full_ = true;
        return nullptr;
    }
    // With side_ 256, a pen at 240 and a width of 20, the cell and its one-pixel gap would end at
    // 261, so it opens a new row.
    if (penX_ + w + 1 > side_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > side_) {
        SDL_FreeSurface(surface);
        full_ = true;
        return nullptr;
    }
    // The coverage alone: the vertex colour tints it.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    const auto* src = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = src[y * surface->pitch + x * 4 + 3];
    SDL_FreeSurface(surface);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are w bytes with no padding; at the default alignment of 4, a glyph 5 wide would be
    // read 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    pixels.data());
    Glyph g;
    const float side = static_cast<float>(side_);
    g.u0 = penX_ / side;
    g.v0 = penY_ / side;
    g.u1 = (penX_ + w) / side;
    g.v1 = (penY_ + h) / side;
    g.width = w;
    g.height = h;
    g.advance = advance;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return &glyphs_.emplace(cp, g).first->second;
}

}  // namespace Engine
