/*
 * Checks the text that Format produces for .NET-style format strings. The first test compares a
 * table of numbers, strings and layouts with the expected text; the second covers items that
 * cannot be filled in or whose format does not suit the value.
 */
#include "engine/ui/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Engine;

namespace {

// Holds finished text, so calls with quite different argument types fit into one table.
struct Case {
    std::string got;
    std::string want;
};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. In a format with sections the choice
// is made after rounding, so -0.4 becomes 0 and prints "+0", not "-0".
TEST(Format, TheGamesFormatStrings) {
    // D counts digits without the sign, so -5 with D2 is "-05", and a longer number is never cut.
    // In {0,5} the value is padded on the left to five characters; a negative width such as -4
    // pads on the right.
    const Case cases[] = {
        {Format("{0}", 42), "42"},
        {Format("{0} %", 12.5f), "12.5 %"},
        {Format("{0} SEC", 0.1f), "0.1 SEC"},  // a float prints as the float it is
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", -7), "-7"},
        {Format("{0}", true), "True"},
        {Format("{0}-{1}", "ulcount", 3), "ulcount-3"},
        {Format("{0} : {1}", "ENTRY FEE", 500), "ENTRY FEE : 500"},
        {Format("{0}/{1}", 12, 10), "12/10"},
        {Format("{0}h{1}m", 5, 20), "5h20m"},
        {Format("X{0}", 3), "X3"},
        {Format("LV.{0}", "4"), "LV.4"},
        {Format("{0:D2}", 5), "05"},
        {Format("{0:D2}", 123), "123"},
        {Format("{0:D2}", -5), "-05"},
        {Format("{0:00}", 7), "07"},
        {Format("{0:#,###}", 1234567), "1,234,567"},
        {Format("{0:#,###}", 999), "999"},
        {Format("{0:#,###}", 0), ""},  // no mandatory digit: zero shows nothing
        {Format("{0:#,##0}", 0), "0"},
        {Format("{0:#,###}", -1234), "-1,234"},
        {Format("{0:#,###}", 1234.5), "1,235"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", 2.5), "3"},
        {Format("{0:N0}", -2.5), "-3"},
        {Format("{0:N2}", 1234.5678), "1,234.57"},
        {Format("{0:N}", 1000), "1,000.00"},
        {Format("{0:F1}", 0.05), "0.1"},
        {Format("{0:F2}", 1.005), "1.00"},  // 1.005 is stored just below the half
        {Format("{0:0.0}", 2.25), "2.3"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:0.00}", 0.125), "0.13"},
        {Format("{0:+0;-0}", 3), "+3"},
        {Format("{0:+0;-0}", -3), "-3"},
        {Format("{0:+0;-0}", 0), "+0"},
        {Format("{0:+0;-0}", 2.5), "+3"},
        {Format("{0:+0;-0}", -2.5), "-3"},
        {Format("{0:+0;-0}", -0.4), "+0"},  // rounds to zero: the first section
        {Format("{0:+0.0;-0.0}", 1.25f), "+1.3"},
        {Format("{0:0;(0);zero}", 0), "zero"},
        {Format("{0:0}", -0.4), "0"},
        {Format("{0:0%}", 0.25), "25%"},
        {Format("{0:P1}", 0.125), "12.5 %"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:#,##0,}", 1234567), "1,235"},  // a trailing comma divides by 1000
        {Format("{0:'#'0}", 5), "#5"},
        {Format("{0,5}|{1,-4}|", 42, "ab"), "   42|ab  |"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("{0:D3}", uint8_t{7}), "007"},
        {Format("{0}", int64_t{9007199254740993}), "9007199254740993"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 123456.789), "123456.789"},
    };
    // A failed row does not stop the loop, so one run shows every row that differs.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, MalformedItemsStayAsWritten) {
    // Only argument 0 exists. The item for argument 1 stays as written while the other is still
    // filled in.
    EXPECT_EQ(Format("{1} and {0}", "a"), "{1} and a");
    EXPECT_EQ(Format("open { brace", 1), "open { brace");
    EXPECT_EQ(Format("{x}", 1), "{x}");
    EXPECT_EQ(Format("close } brace"), "close } brace");
    // A number format has no effect on a string.
    EXPECT_EQ(Format("{0:D2}", "text"), "text");
    // The value is rounded to 5 first and then padded to two digits.
    EXPECT_EQ(Format("{0:D2}", 4.6), "05");
    // The floating-point division gives infinity, which prints as a symbol because it has no
    // digits to group.
    EXPECT_EQ(Format("{0:N0}", 1.0 / 0.0), "\xE2\x88\x9E");
}

}  // namespace
