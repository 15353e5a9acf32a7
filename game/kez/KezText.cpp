/*
 * Wraps the engine's UTF-8 decoder with one replacement mode throughout, so the three conversions
 * agree on ill-formed input.
 */
#include "game/kez/KezText.h"

#include "engine/core/Utf8.h"

namespace Kez {

using Engine::Utf8;

std::string KezText::ToValidUtf8(std::string_view bytes) {
    return Utf8::ToValid(bytes, Utf8::Replace::EachSubpart);
}

std::u16string KezText::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    Utf8::ForEachUtf16Unit(utf8, [&](char16_t u) { out += u; }, Utf8::Replace::EachSubpart);
    return out;
}

size_t KezText::Utf16Length(std::string_view utf8) {
    size_t n = 0;
    Utf8::ForEachUtf16Unit(utf8, [&](char16_t) { ++n; }, Utf8::Replace::EachSubpart);
    return n;
}

}  // namespace Kez
