#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Kez {

// Text conversions the in-house protocol depends on. Texts are UTF-8 in memory;
// the service counts lengths and hashes in UTF-16 code units.
class KezText {
public:
    // The bytes read as UTF-8, each ill-formed sequence replaced by U+FFFD (one per
    // maximal ill-formed subpart, as the common decoders do).
    static std::string ToValidUtf8(std::string_view bytes);
    // UTF-16 code units of the UTF-8 text (ill-formed parts count as U+FFFD).
    static std::u16string ToUtf16(std::string_view utf8);
    static size_t Utf16Length(std::string_view utf8);
};

}  // namespace Kez
