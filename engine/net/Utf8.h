#pragma once
#include <cstdint>
#include <string_view>

namespace Engine::Net {

// UTF-8 checks and the walk over UTF-16 code units that message ids are hashed on.
class Utf8 {
public:
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static constexpr bool IsValid(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            uint32_t cp = 0;
            size_t len = 0;
            if (!Decode(s, i, cp, len)) return false;
            i += len;
        }
        return true;
    }

    // Calls f(char16_t) for each UTF-16 code unit of the text; an invalid byte
    // counts as U+FFFD, as a UTF-16 string would have held it.
    template <class F>
    static constexpr void ForEachUtf16Unit(std::string_view s, F&& f) {
        size_t i = 0;
        while (i < s.size()) {
            uint32_t cp = 0;
            size_t len = 0;
            if (!Decode(s, i, cp, len)) {
                cp = 0xFFFD;
                len = 1;
            }
            if (cp >= 0x10000) {
                cp -= 0x10000;
                f(static_cast<char16_t>(0xD800 + (cp >> 10)));
                f(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                f(static_cast<char16_t>(cp));
            }
            i += len;
        }
    }

private:
    static constexpr bool Decode(std::string_view s, size_t i, uint32_t& cp, size_t& len) {
        auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
        uint8_t b0 = at(i);
        uint32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
            return true;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            len = 2;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            uint8_t b = at(i + k);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        return true;
    }
};

}  // namespace Engine::Net
