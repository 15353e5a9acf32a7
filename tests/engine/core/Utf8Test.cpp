/*
 * Checks decoding, validation, repair and writing of UTF-8 text against byte sequences with known
 * answers. The first test runs each sequence through both replacement modes and then reads the
 * repaired text again; the second builds a string with one character of each encoded length and
 * measures it in UTF-16 units and in bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"

using Engine::Utf8;

namespace {

// Readable at compile time, as message ids need.
static_assert(Utf8::IsValid("caf\xC3\xA9"));
static_assert(!Utf8::IsValid("\xC0\xAF"));
static_assert(Utf8::At("\xF0\x9F\x98\x80", 0).codePoint == 0x1F600);

TEST(Utf8, IllFormedBytesReadAsReplacementsEachByteOrEachSubpart) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> eachByte;
        std::vector<char32_t> eachSubpart;
    };
    // EachByte gives one U+FFFD per bad byte; EachSubpart gives one per longest piece that could
    // have begun a valid sequence. E2 82 is such a piece, so it counts two against one. ED A0 80
    // counts three both ways, because A0 cannot follow ED.
    const Case cases[] = {
        {"a\xC3\xA9", {U'a', 0xE9}, {U'a', 0xE9}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}, {0xFFFD}},                       // cut short
        {"\xE2\x82" "a", {0xFFFD, 0xFFFD, U'a'}, {0xFFFD, U'a'}},       // broken off
        {"\xC0\xAF", {0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD}},               // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD},
         {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
        {"\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD}},
        {"\xFF", {0xFFFD}, {0xFFFD}},
        {"\xF0\x9F\x98\x80", {0x1F600}, {0x1F600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8::Decode(c.bytes), c.eachByte);
        EXPECT_EQ(Utf8::Decode(c.bytes, Utf8::Replace::EachSubpart), c.eachSubpart);
        // Equal lists are not enough: FF reads the same in both modes, so U+FFFD must be absent as
        // well.
        const bool wellFormed = c.eachByte == c.eachSubpart &&
                                std::find(c.eachByte.begin(), c.eachByte.end(), 0xFFFD) ==
                                    c.eachByte.end();
        EXPECT_EQ(Utf8::IsValid(c.bytes), wellFormed);
        // The repaired text is well-formed and reads as the same code points.
        for (auto replace : {Utf8::Replace::EachByte, Utf8::Replace::EachSubpart}) {
            std::string repaired = Utf8::ToValid(c.bytes, replace);
            EXPECT_TRUE(Utf8::IsValid(repaired));
            EXPECT_EQ(Utf8::Decode(repaired),
                      replace == Utf8::Replace::EachByte ? c.eachByte : c.eachSubpart);
        }
    }
}

TEST(Utf8, WritesEveryLengthAndCountsUtf16UnitsAndPrefixes) {
    std::string s;
    for (char32_t cp : {U'a', char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}})
        Utf8::Append(s, cp);
    EXPECT_EQ(s, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    std::u16string units;
    Utf8::ForEachUtf16Unit(s, [&](char16_t u) { units += u; });
    // Above U+FFFF a surrogate pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give D83D and lower ten bits 0x200 give DE00.
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8::PrefixBytes(s, 0), 0u);
    // Counts code points: 'a' takes one byte and U+00E9 two. A count beyond the end gives the
    // whole size.
    EXPECT_EQ(Utf8::PrefixBytes(s, 2), 3u);
    EXPECT_EQ(Utf8::PrefixBytes(s, 4), s.size());
    EXPECT_EQ(Utf8::PrefixBytes(s, 9), s.size());
}

}  // namespace
