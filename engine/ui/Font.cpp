/*
 * Measures and wraps text with SDL_ttf, keeping one open face per pixel size for a font file. Load
 * opens the first face straight away, and later queries fetch theirs through FaceAt, which opens
 * other sizes on demand. WrapLines decodes the text to code points, cuts it into segments at break
 * opportunities and measures candidate lines with LineWidth. LineCount is built on it, so count
 * and lines agree. When a face cannot be opened, widths and heights come out as zero and text
 * breaks only at newlines.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Utf8.h"

namespace Engine {

namespace {

std::string Encode(const std::vector<char32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) Utf8::Append(s, cps[i]);
    return s;
}

bool IsSpace(char32_t c) {
    // The ideographic space 0x3000 counts too, so it is trimmed at line ends like an ordinary
    // space.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces: a line may break before or after any of them.
bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) ||  // CJK radicals
           (c >= 0x3001 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that must not start a line; they stay with what they close.
bool IsNoBreakBefore(char32_t c) {
    // Some of these, such as 0x3001, also pass IsBreakAnywhere, so WrapLines attaches them to the
    // segment before it allows a break.
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3009:
        case 0x300B:
        case 0x30FC:
        case 0x2026:
        case 0x30FB:
        case '!':
        case '?':
        case '.':
        case ',':
        case ')':
        case ']':
        case '%':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string Font::DefaultPath() {
    const char* env = std::getenv("GOLF_FONT_PATH");
    return env && *env ? std::string(env) : std::string(kDefaultPath);
}

struct Font::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

std::shared_ptr<Font> Font::Load(const std::string& path, int size, std::string* error) {
    if (size <= 0) size = 1;
    std::shared_ptr<Font> font(new Font(path, size));
    // Opening the face here makes a bad path fail at load time instead of at the first
    // measurement.
    if (!font->FaceAt(size)) {
        if (error) *error = "cannot open font '" + path + "': " + TTF_GetError();
        return nullptr;
    }
    return font;
}

Font::Font(std::string path, int size) : path_(std::move(path)), size_(size) {
    // SDL_ttf counts its initialisations, so each font holds one.
    TTF_Init();
}

Font::~Font() {
    // Faces must close before TTF_Quit; as a member, faces_ would otherwise be destroyed only
    // after this body.
    faces_.clear();
    TTF_Quit();
}

// Faces are cached by size and stay until the font is destroyed, so the returned pointer lives as
// long as the Font. A failed open is not cached: it returns null and the next call tries again.
Font::Face* Font::FaceAt(int size) const {
    if (size <= 0) size = 1;
    auto it = faces_.find(size);
    if (it != faces_.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f) return nullptr;
    auto face = std::make_unique<Face>();
    face->font = f;
    Face* raw = face.get();
    faces_.emplace(size, std::move(face));
    return raw;
}

bool Font::HasGlyph(char32_t cp) const {
    Face* face = FaceAt(size_);
    if (!face || cp > 0x10FFFF) return false;
    return TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(cp)) != 0;
}

std::vector<char32_t> Font::MissingGlyphs(std::string_view utf8) const {
    std::vector<char32_t> missing;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (HasGlyph(cp)) continue;
        if (std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
    return missing;
}

namespace {
// Gives zero on a failed measurement, so WrapLines treats such a line as fitting.
float LineWidth(TTF_Font* font, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}
}  // namespace

float Font::MeasureWidth(std::string_view utf8, int size) const {
    Face* face = FaceAt(size);
    if (!face) return 0;
    float widest = 0;
    size_t start = 0;
    // The <= gives an empty text, or the part after a final newline, one pass of its own; start
    // then moves past the size and ends the loop.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string line(utf8.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        widest = std::max(widest, LineWidth(face->font, line));
        start = end + 1;
    }
    return widest;
}

float Font::LineHeight(int size) const {
    Face* face = FaceAt(size);
    return face ? static_cast<float>(TTF_FontLineSkip(face->font)) : 0.f;
}

std::vector<std::string> Font::WrapLines(std::string_view utf8, int size, float width) const {
    std::vector<std::string> lines;
    Face* face = FaceAt(size);
    std::vector<char32_t> cps = Utf8::Decode(utf8);
    auto fits = [&](size_t from, size_t to) {
        // Trailing spaces hang past the edge, as in every text layout.
        while (to > from && IsSpace(cps[to - 1])) --to;
        if (!face) return true;
        // The slack absorbs float error in the caller's width: a line of 120 pixels still fits
        // 119.995.
        return LineWidth(face->font, Encode(cps, from, to)) <= width + 0.01f;
    };
    auto emit = [&](size_t from, size_t to) {
        while (to > from && IsSpace(cps[to - 1])) --to;
        lines.push_back(Encode(cps, from, to));
    };

    size_t paragraph = 0;
    while (true) {
        size_t end = paragraph;
        while (end < cps.size() && cps[end] != '\n') ++end;
        size_t paraEnd = end;
        // Drops the carriage return of a CRLF ending.
        if (paraEnd > paragraph && cps[paraEnd - 1] == '\r') --paraEnd;

        // Break opportunities: after a run of spaces, and around break-anywhere
        // characters unless the next one may not start a line.
        size_t lineStart = paragraph;
        size_t i = paragraph;
        // An empty paragraph still gives a line, so "a" followed by a newline wraps to two lines,
        // the second one empty.
        if (i == paraEnd) lines.emplace_back();
        while (i < paraEnd) {
            // One segment: the text up to the next break opportunity.
            size_t segEnd = i;
            if (IsBreakAnywhere(cps[segEnd])) {
                ++segEnd;
            } else {
                while (segEnd < paraEnd && !IsSpace(cps[segEnd]) && !IsBreakAnywhere(cps[segEnd]))
                    ++segEnd;
            }
            while (segEnd < paraEnd && IsNoBreakBefore(cps[segEnd])) ++segEnd;
            while (segEnd < paraEnd && IsSpace(cps[segEnd])) ++segEnd;
            if (segEnd == i) ++segEnd;

            if (fits(lineStart, segEnd)) {
                i = segEnd;
                continue;
            }
            // The segment does not fit after the earlier ones, so the line ends before it and the
            // segment is tried again at the start of a new line.
            if (i > lineStart) {
                emit(lineStart, i);
                lineStart = i;
                if (fits(lineStart, segEnd)) {
                    i = segEnd;
                    continue;
                }
            }
            // A word wider than the whole line: break it between letters.
            size_t k = lineStart + 1;
            while (k < segEnd && fits(lineStart, k + 1)) ++k;
            while (k > lineStart + 1 && k < segEnd && IsNoBreakBefore(cps[k])) --k;
            // Here k is at least one character past lineStart, so each pass makes progress even
            // when a single letter is wider than the line. If k reached the end, or only trailing
            // spaces remain, the segment stays whole.
            if (k < segEnd && !IsSpace(cps[k])) {
                emit(lineStart, k);
                lineStart = k;
                i = k;
            } else {
                i = segEnd;
            }
        }
        if (paraEnd > paragraph && lineStart < paraEnd) emit(lineStart, paraEnd);
        if (end >= cps.size()) break;
        paragraph = end + 1;
    }
    return lines;
}

// Runs the whole wrap, so it costs as much as WrapLines.
int Font::LineCount(std::string_view utf8, int size, float width) const {
    return static_cast<int>(WrapLines(utf8, size, width).size());
}

}  // namespace Engine
