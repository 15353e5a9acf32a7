#include "game/kez/KezText.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace Kez {

using Engine::AppendUtf8;

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at pos and advances pos past it. An ill-formed sequence
// yields U+FFFD and advances past its maximal subpart only.
char32_t Next(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<uint8_t>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    size_t need;
    char32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++pos;
        return Replacement;
    }
    ++pos;
    for (size_t i = 0; i < need; ++i) {
        if (pos >= s.size()) return Replacement;
        const auto b = static_cast<uint8_t>(s[pos]);
        const uint8_t min = i == 0 ? lo : 0x80;
        const uint8_t max = i == 0 ? hi : 0xBF;
        if (b < min || b > max) return Replacement;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

}  // namespace

std::string KezText::ToValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t start = pos;
        const char32_t cp = Next(bytes, pos);
        // A genuine U+FFFD in the input and a replaced sequence write the same bytes.
        if (cp == Replacement)
            AppendUtf8(out, Replacement);
        else
            out.append(bytes.substr(start, pos - start));
    }
    return out;
}

std::u16string KezText::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = Next(utf8, pos);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 | (v >> 10));
            out += static_cast<char16_t>(0xDC00 | (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

size_t KezText::Utf16Length(std::string_view utf8) {
    size_t n = 0;
    size_t pos = 0;
    while (pos < utf8.size()) n += Next(utf8, pos) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace Kez
