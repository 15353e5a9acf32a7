#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A font file measured with the real glyph metrics (SDL2_ttf), usable without a
// window. Sizes are in pixels of the canvas, opened on first use and kept.
// Fonts are for the main thread: the font library underneath is not thread-safe.
class Font {
public:
    // The CJK-capable font every text falls back to (Debian fonts-wqy-microhei).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The font path setting: the environment variable GOLF_FONT_PATH when set and
    // not empty, else kDefaultPath.
    static std::string DefaultPath();

    // Null (with the reason in `error`) when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path, int size = 32,
                                      std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int size() const { return size_; }  // the size given to Load, used when none is passed

    bool HasGlyph(char32_t codePoint) const;
    // Code points of `utf8` the font cannot draw, in order of first appearance,
    // each once. Line breaks and tabs are layout, never missing. Bytes that are not
    // UTF-8 count as U+FFFD.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8) const;

    // Width in pixels of one line (line breaks ignored as glyphs: the widest line).
    float MeasureWidth(std::string_view utf8, int size) const;
    float MeasureWidth(std::string_view utf8) const { return MeasureWidth(utf8, size_); }
    // Distance in pixels between the baselines of two lines.
    float LineHeight(int size) const;
    // Lines after wrapping into `width` pixels: breaks at "\n", between words and
    // around CJK ideographs and kana; a word wider than the line breaks between
    // letters. The empty string is one (empty) line.
    int LineCount(std::string_view utf8, int size, float width) const;
    // The wrapped lines themselves, trailing spaces trimmed.
    std::vector<std::string> WrapLines(std::string_view utf8, int size, float width) const;

private:
    Font(std::string path, int size);
    struct Face;
    Face* FaceAt(int size) const;
    std::string path_;
    int size_;
    mutable std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace Engine
