#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/texts/gen/TextTableParser.h"

using ::testing::HasSubstr;
using TextGen::CheckPlaceholders;
using TextGen::kMaxCellBytes;
using TextGen::ParseTextTable;
using TextGen::Placeholders;

namespace {

// A row's cells have the same indexes: 0 is the key, 1 english and 5 japanese. The group passed to
// CheckPlaceholders uses these numbers.
const std::vector<std::string> kColumns = {"key",     "english",   "korean",
                                           "chinese", "taiwanese", "japanese"};
// Has to spell kColumns in the same order, since a header that differs is rejected. It ends its
// own line, so a body can be appended directly.
const std::string kHeader = "key\tenglish\tkorean\tchinese\ttaiwanese\tjapanese\n";

TEST(TextTableParser, KeepsBlanksEmptyCellsAndEscapes) {
    std::string text = "# comment\n" + kHeader +
                       "\n"
                       "BeginnersLuck \t Higher Goal\t\t\t\t\n"
                       "HAS_UPDATE\tline one\\n Please. \tback\\\\slash\ttab\\there\tx\ty\n";
    auto r = ParseTextTable("t.tsv", text, kColumns);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.table.rows.size(), 2u);
    // Only tabs separate cells. Blanks beside a tab stay part of the key or the text.
    EXPECT_EQ(r.table.rows[0][0], "BeginnersLuck ");
    EXPECT_EQ(r.table.rows[0][1], " Higher Goal");
    // The tabs at the end of the row count as empty cells, so the row still has its six.
    EXPECT_EQ(r.table.rows[0][5], "");
    // The C++ literal puts a backslash and an n into the table; the parser makes the line break
    // out of them.
    EXPECT_EQ(r.table.rows[1][1], "line one\n Please. ");
    EXPECT_EQ(r.table.rows[1][2], "back\\slash");
    EXPECT_EQ(r.table.rows[1][3], "tab\there");
    EXPECT_EQ(r.table.rowLines[0], 4);
    EXPECT_EQ(r.table.rowLines[1], 5);
}

// Each malformed table must fail with the file and line of the fault.
TEST(TextTableParser, RejectsMalformedRowsWithFileAndLine) {
    struct Case {
        const char* name;
        std::string body;  // after the header, which is line 1
        std::string where;
        std::string what;
    };
    const Case cases[] = {
        {"missing cell", "A\ta\tb\tc\td\n", "bad.tsv:2:", "found 5"},
        {"extra cell", "A\ta\tb\tc\td\te\tf\n", "bad.tsv:2:", "found 7"},
        {"unknown escape", "A\ta\\q\tb\tc\td\te\n", "bad.tsv:2:", "unknown escape \\q"},
        {"trailing backslash", "A\ta\\\tb\tc\td\te\n", "bad.tsv:2:", "backslash at the end"},
        {"carriage return", "A\ta\tb\tc\td\te\r\n", "bad.tsv:2:", "carriage return"},
        {"invalid utf-8", "A\ta\xC3\tb\tc\td\te\n", "bad.tsv:2:", "invalid UTF-8"},
        {"overlong utf-8", "A\t\xC0\xAF\tb\tc\td\te\n", "bad.tsv:2:", "invalid UTF-8"},
        {"control character", "A\ta\x01\tb\tc\td\te\n", "bad.tsv:2:", "control character"},
        {"empty key", "\ta\tb\tc\td\te\n", "bad.tsv:2:", "empty key"},
        {"oversized cell", "A\ta\tb\t" + std::string(kMaxCellBytes + 1, 'x') + "\td\te\n",
         "bad.tsv:2:", "column chinese: cell of 4097 bytes, longer than the 4096 allowed"},
        {"duplicate key", "A\ta\tb\tc\td\te\n# x\nA\ta\tb\tc\td\te\n",
         "bad.tsv:4:", "duplicate key 'A' (first on line 2)"},
    };
    for (const Case& c : cases) {
        auto r = ParseTextTable("bad.tsv", kHeader + c.body, kColumns);
        EXPECT_FALSE(r.ok) << c.name;
        // Stops the test before errors[0] is read from an empty list.
        ASSERT_FALSE(r.errors.empty()) << c.name;
        EXPECT_THAT(r.errors[0], HasSubstr(c.where)) << c.name;
        EXPECT_THAT(r.errors[0], HasSubstr(c.what)) << c.name;
    }
    // A cell at the limit is still a text.
    auto atLimit = ParseTextTable(
        "ok.tsv", kHeader + "A\t" + std::string(kMaxCellBytes, 'x') + "\tb\tc\td\te\n", kColumns);
    // The limit is inclusive: 4096 bytes pass here, while 4097 fail in the table above.
    EXPECT_TRUE(atLimit.ok);
}

TEST(TextTableParser, RejectsWrongHeaderAndEmptyTables) {
    auto wrong = ParseTextTable("h.tsv", "key\tenglish\tkorean\n", kColumns);
    EXPECT_FALSE(wrong.ok);
    // A wrong header gives one error only. The message shows the header with spaces in place of
    // its tabs.
    ASSERT_EQ(wrong.errors.size(), 1u);
    EXPECT_THAT(wrong.errors[0], HasSubstr("h.tsv:1: header is 'key english korean'"));

    auto none = ParseTextTable("e.tsv", "# only a comment\n", kColumns);
    EXPECT_FALSE(none.ok);
    EXPECT_THAT(none.errors.at(0), HasSubstr("no header line"));

    // A header without rows is an error as well, so an emptied table cannot pass as a valid one.
    auto rowless = ParseTextTable("r.tsv", kHeader, kColumns);
    EXPECT_FALSE(rowless.ok);
    EXPECT_THAT(rowless.errors.at(0), HasSubstr("no rows"));
}

TEST(TextTableParser, ReportsEveryBadLineNotJustTheFirst) {
    auto r =
        ParseTextTable("m.tsv", kHeader + "A\ta\n" + "B\tb\tc\td\te\tf\n" + "C\tc\n", kColumns);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_THAT(r.errors[0], HasSubstr("m.tsv:2:"));
    EXPECT_THAT(r.errors[1], HasSubstr("m.tsv:4:"));
}

TEST(TextTableParser, FindsPlaceholders) {
    EXPECT_EQ(Placeholders("{0}'s Turn"), std::vector<std::string>{"{0}"});
    // The list is sorted, not in order of appearance: {1} comes first in the text but last in the
    // result. The format part, :D2, is kept.
    EXPECT_EQ(Placeholders("Save\n{1} of {0:D2}"), (std::vector<std::string>{"{0:D2}", "{1}"}));
    // Doubled braces, a name in braces and an empty pair are not placeholders.
    EXPECT_TRUE(Placeholders("{{0}} {x} {} plain").empty());
}

TEST(TextTableParser, PlaceholdersMustMatchTheEnglishCell) {
    auto r =
        ParseTextTable("p.tsv",
                       kHeader + "OK\t{0} mins\t{0}분\t\t{0}\t{0}分\n" +
                           "LOST\t{0} Coins\t코인\t{0}\t{0}\t{0}\n" + "EXTRA\tNext\t{1}\tA\tB\tC\n",
                       kColumns);
    // The parser does not compare placeholders itself, so a table with mismatches still parses.
    ASSERT_TRUE(r.ok);
    // One group of columns, compared with its English cell, index 1. Row OK passes although its
    // chinese cell is empty; LOST lacks {0} in korean, and EXTRA has a {1} there that English does
    // not.
    auto errors = CheckPlaceholders(r.table, {{1, 2, 3, 4, 5}});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("p.tsv:3: key 'LOST', column korean"));
    EXPECT_THAT(errors[1], HasSubstr("p.tsv:4: key 'EXTRA', column korean"));
}

}  // namespace
