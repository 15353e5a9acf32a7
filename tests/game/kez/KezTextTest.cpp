#include "game/kez/KezText.h"

#include <gtest/gtest.h>

using Kez::KezText;

TEST(KezText, Utf16LengthCountsCodeUnits) {
    struct Case {
        std::string text;
        size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},          // e acute: two bytes, one unit
        {"\xED\x95\x9C", 1},      // Hangul syllable: three bytes, one unit
        {"\xF0\x9F\x98\x80", 2},  // outside the BMP: a surrogate pair
        {"a\xFF"
         "b",
         3},                  // a stray byte counts as one U+FFFD
        {"\xF0\x9F\x98", 1},  // truncated sequence: one U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KezText::Utf16Length(c.text), c.units);
        EXPECT_EQ(KezText::ToUtf16(c.text).size(), c.units);
    }
    EXPECT_EQ(KezText::ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
}

TEST(KezText, IllFormedBytesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xFF", fffd},
        {"\xC0\xAF", fffd + fffd},             // overlong form
        {"\xED\xA0\x80", fffd + fffd + fffd},  // encoded surrogate
        {"\xE2\x82", fffd},                    // truncated: one maximal subpart
        {"\xE2\x82"
         "A",
         fffd + "A"},
        {fffd, fffd},
    };
    for (const auto& c : cases) EXPECT_EQ(KezText::ToValidUtf8(c.in), c.out);
}
