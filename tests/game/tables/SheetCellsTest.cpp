/*
 * Checks the small text functions that turn spreadsheet cells into numbers, names, lists,
 * addresses and colours, mostly with tables of inputs and expected results. Numbers that cannot be
 * read become 0, while bad addresses and colours are reported to the caller.
 */
#include "game/tables/SheetCells.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetCellsTest, NumberCells) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    };
    // The whole cell must be a number, apart from spaces around it. "12x" therefore gives 0 and
    // not 12, "1.5" as an integer gives 0 and not 1, and a value too large for an int gives 0
    // instead of the nearest limit.
    const Case cases[] = {
        {"42", 42, 42.0f},   {"  -7 ", -7, -7.0f},
        {"+3", 3, 3.0f},     {"", 0, 0.0f},
        {"abc", 0, 0.0f},    {"1.5", 0, 1.5f},
        {"12x", 0, 0.0f},    {"99999999999", 0, 99999999999.0f},
        {"1e3", 0, 1000.0f}, {"nan", 0, 0.0f},
        {"++1", 0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SheetCells::ParseInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(SheetCells::ParseFloat(c.text), c.asFloat) << c.text;
    }
}

TEST(SheetCellsTest, TextSteps) {
    EXPECT_EQ(SheetCells::CleanString(" 1, 2,\t,4\r\n"), "1,2,,4");
    EXPECT_EQ(SheetCells::CleanString("Default Driver"), "DefaultDriver");
    std::vector<std::string> remove = {"ab", "c"};
    // The listed pieces go as well as the spaces: without "ab" and "c", only the two x are left.
    EXPECT_EQ(SheetCells::CleanString(" xabcabx c ", remove), "xx");

    struct Camel {
        const char* in;
        const char* out;
    };
    for (const Camel& c :
         {Camel{"T1", "t1"}, Camel{"Distance", "distance"}, Camel{"Coin Bonus", "coinBonus"},
          Camel{"  inapp_g ", "inapp_g"}, Camel{"a  big  word", "aBigWord"}, Camel{"   ", ""}})
        EXPECT_EQ(SheetCells::GetCamelCase(c.in), c.out) << c.in;

    EXPECT_EQ(SheetCells::ConvertString(R"(say \"hi\"\nnext\rline)"), "say \"hi\"\nnext\nline");
    // Each carriage return becomes a line feed of its own, so a Windows line end turns into two.
    EXPECT_EQ(SheetCells::ConvertString("a\r\nb"), "a\n\nb");

    // The empty piece after the last comma is dropped here, whereas Split below keeps empty
    // pieces.
    EXPECT_EQ(SheetCells::EnumPieces(" Wind , Distance ,"),
              (std::vector<std::string>{"wind", "distance"}));
    EXPECT_EQ(SheetCells::Split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(SheetCellsTest, Addresses) {
    struct Case {
        const char* address;
        bool valid;
        int column, row;
    };
    // Columns and rows count from zero. CZ is 3 * 26 + 25 = 103, the last column accepted, so DA
    // is refused.
    const Case cases[] = {
        {"A1", true, 0, 0},   {"B12", true, 1, 11},          {"Z3", true, 25, 2},
        {"AA1", true, 26, 0}, {"CZ9", true, 103, 8},         {"DA1", false, 0, 0},
        {"A0", false, 0, 0},  {"12", false, 0, 0},           {"A", false, 0, 0},
        {"a1", false, 0, 0},  {"A1B", false, 0, 0},          {"ABC1", false, 0, 0},
        {"A-1", false, 0, 0}, {"A99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto a = SheetCells::GetColumnRow(c.address);
        ASSERT_EQ(a.has_value(), c.valid) << c.address;
        if (a) {
            EXPECT_EQ(a->column, c.column) << c.address;
            EXPECT_EQ(a->row, c.row) << c.address;
        }
    }
}

TEST(SheetCellsTest, BoolAndColour) {
    EXPECT_TRUE(SheetCells::ParseBool("TRUE"));
    EXPECT_TRUE(SheetCells::ParseBool(" true "));
    EXPECT_FALSE(SheetCells::ParseBool("yes"));
    SheetCells::Rgba c;
    ASSERT_TRUE(SheetCells::TryParseColor("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    ASSERT_TRUE(SheetCells::TryParseColor("00FF00FF", c));
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);  // no alpha without "#"
    EXPECT_FALSE(SheetCells::TryParseColor("#12345", c));
    EXPECT_FALSE(SheetCells::TryParseColor("#GG0000", c));
    EXPECT_FLOAT_EQ(c.r, 0.0f);
}

}  // namespace
