#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The engine's one UTF-8 reader and writer. Well-formed means strict UTF-8:
// no overlong forms, no surrogates, nothing above U+10FFFF. The readers are
// constexpr so message ids can be hashed at compile time.
class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    // What starts at one byte of a text.
    struct Sequence {
        char32_t codePoint = Replacement;  // Replacement when ill-formed
        size_t length = 1;  // bytes of the code point, or of the maximal ill-formed subpart
        bool wellFormed = false;
    };

    // How ill-formed bytes read: one U+FFFD per byte, or one per maximal
    // ill-formed subpart (as the common decoders do).
    enum class Replace { EachByte, EachSubpart };

    static constexpr Sequence At(std::string_view s, size_t i) {
        const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
        const uint8_t b0 = byte(i);
        if (b0 < 0x80) return {b0, 1, true};
        size_t need;
        char32_t cp;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
            if (b0 == 0xED) hi = 0x9F;  // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return {};
        }
        for (size_t k = 1; k <= need; ++k) {
            if (i + k >= s.size()) return {Replacement, k, false};
            const uint8_t b = byte(i + k);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {Replacement, k, false};
            cp = (cp << 6) | (b & 0x3F);
        }
        return {cp, need + 1, true};
    }

    static constexpr bool IsValid(std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            const Sequence q = At(s, i);
            if (!q.wellFormed) return false;
            i += q.length;
        }
        return true;
    }

    // Calls f(char32_t) for each code point; ill-formed bytes read as U+FFFD.
    template <class F>
    static constexpr void ForEachCodePoint(std::string_view s, F&& f,
                                           Replace replace = Replace::EachByte) {
        for (size_t i = 0; i < s.size();) {
            const Sequence q = At(s, i);
            f(q.codePoint);
            i += q.wellFormed || replace == Replace::EachSubpart ? q.length : 1;
        }
    }

    // Calls f(char16_t) for each UTF-16 code unit of the text.
    template <class F>
    static constexpr void ForEachUtf16Unit(std::string_view s, F&& f,
                                           Replace replace = Replace::EachByte) {
        ForEachCodePoint(
            s,
            [&](char32_t cp) {
                if (cp >= 0x10000) {
                    cp -= 0x10000;
                    f(static_cast<char16_t>(0xD800 + (cp >> 10)));
                    f(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
                } else {
                    f(static_cast<char16_t>(cp));
                }
            },
            replace);
    }

    static std::vector<char32_t> Decode(std::string_view s,
                                        Replace replace = Replace::EachByte) {
        std::vector<char32_t> out;
        out.reserve(s.size());
        ForEachCodePoint(s, [&](char32_t cp) { out.push_back(cp); }, replace);
        return out;
    }

    // Appends one code point.
    static void Append(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The text with every ill-formed part replaced by U+FFFD.
    static std::string ToValid(std::string_view s, Replace replace = Replace::EachByte) {
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size();) {
            const Sequence q = At(s, i);
            if (q.wellFormed) {
                out.append(s.substr(i, q.length));
                i += q.length;
            } else {
                Append(out, Replacement);
                i += replace == Replace::EachSubpart ? q.length : 1;
            }
        }
        return out;
    }

    // Byte length of the first `n` code points of well-formed text.
    static size_t PrefixBytes(std::string_view s, size_t n) {
        size_t i = 0;
        for (size_t k = 0; k < n && i < s.size(); ++k) i += At(s, i).length;
        return i < s.size() ? i : s.size();
    }
};

}  // namespace Engine
