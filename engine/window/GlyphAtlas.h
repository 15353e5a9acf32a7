#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace Engine {

// The glyphs of one font at one pixel size and style, rasterised by SDL2_ttf on first
// use into one texture (coverage in one channel, read as premultiplied white)
// and kept there. The texture starts small and doubles when full, up to
// kSide. Each glyph is a cell one line high, drawn from the line's top at the
// pen position.
class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the texture, 0..1
        int width = 0, height = 0;              // the cell, pixels
        int advance = 0;
    };
    static constexpr int kSide = 1024;  // the largest texture
    static constexpr int kFirstSide = 256;
    // Style bits.
    static constexpr int kBold = 1, kItalic = 2;

    // The context must be current. A font that does not open gives an atlas
    // that draws nothing (ok() false).
    GlyphAtlas(const std::string& fontPath, int size, int style = 0);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool ok() const { return font_ != nullptr; }
    unsigned texture() const { return texture_; }
    // The glyph, rasterised now if new; null when the font has no such glyph
    // or the texture is full (then `full()` says so until Clear).
    const Glyph* Get(char32_t codePoint);
    bool full() const { return full_; }
    // Forgets every glyph (what was drawn with them must be flushed first);
    // a full texture is replaced by one twice as wide and high while it can.
    void Clear();
    int side() const { return side_; }
    int Kerning(char32_t previous, char32_t next) const;
    int lineHeight() const { return lineHeight_; }

private:
    _TTF_Font* font_ = nullptr;
    void Allocate();

    unsigned texture_ = 0;
    int side_ = kFirstSide;
    int lineHeight_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool full_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, bool> absent_;
};

// The next code point of UTF-8 text at `i` (moved past it); U+FFFD for a
// broken sequence.
char32_t NextCodePoint(const std::string& text, size_t& i);

}  // namespace Engine
