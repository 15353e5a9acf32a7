/*
 * Gives the tables spreadsheet feeds as text and checks the rows they end up with. A test lists
 * cells by address, FeedText wraps them as a feed, and the table's ParseLoaded reads that. A
 * usable feed replaces the rows, with a warning in the log if their number differs from the
 * compiled one. An unusable feed returns false with an error text and must leave the rows as they
 * were.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/tables/SheetFeed.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/item/ItemSheet.h"
#include "game/tables/shop/ShopSheet.h"
#include "tests/common/TableTestSupport.h"

using namespace ItemSheetTypes;
using TableTest::Cell;
using TableTest::FeedText;

namespace {

class SheetFeedTest : public ::testing::Test {
protected:
    Engine::World world;
    // Puts the world in scope for the static table accessors. It follows the world in the class,
    // so it is destroyed before it.
    Engine::World::Scope scope{world};
};

// A currency worksheet: header row, then rows of id, name, imagename, category.
std::vector<Cell> CurrencyCells() {
    // A header cell may carry a type before the name, and the enumeration's type word is accepted
    // in mixed case. Tests add cells to this list to make their own variants.
    return {{"A1", "int id"},        {"B1", "string name"}, {"C1", "string imagename"},
            {"D1", "eNum category"}, {"A2", "0"},           {"B2", "NONE"},
            {"C2", "NONE"},          {"D2", "None"},        {"A3", "7"},
            {"B3", "Gem"},           {"C3", "Gem"},         {"D3", "Jewelry"}};
}

TEST_F(SheetFeedTest, EveryDataFileParsesBackToTheCompiledRows) {
    // The refresh and the build's generator read the same cells the same way.
    auto check = [](auto& table, const char* name) {
        SCOPED_TRACE(name);
        auto compiled = table.ToArray();
        // The rows are emptied after being copied, so equal rows afterwards can only have come
        // from the feed.
        table.ToArray().clear();
        std::string error;
        ASSERT_TRUE(table.ParseLoaded(TableTest::FeedFromTsv(name), &error)) << error;
        EXPECT_EQ(table.ToArray(), compiled);
    };
    check(ItemSheet::driverInfo(), "driverInfo");
    check(ItemSheet::golfTeeInfo(), "golfTeeInfo");
    check(ItemSheet::avatarInfo(), "avatarInfo");
    check(ItemSheet::ballInfo(), "ballInfo");
    check(ItemSheet::currencyInfo(), "currencyInfo");
    check(ShopSheet::bundle(), "bundle");
    check(ShopSheet::drop(), "drop");
    check(VersionSheet::version(), "version");
}

TEST_F(SheetFeedTest, RowAndColumnFilters) {
    // Column B is a designer's comment column and column F has no header; row 3
    // is a comment row, row 4 has no id cell and row 6 is blank but for F.
    std::vector<Cell> cells = {
        {"A1", "int id"},
        {"B1", "// notes"},
        {"C1", "string name"},
        {"D1", "string imagename"},
        {"E1", "eNum category"},
        {"A2", "0"},
        {"B2", "first"},
        {"C2", "NONE"},
        {"D2", "NONE"},
        {"E2", "None"},
        {"A3", "// old rows below"},
        {"C3", "Gone"},
        {"B4", "x"},
        {"C4", "No id"},
        {"E4", "Coin"},
        {"A5", "7"},
        {"B5", "note"},
        {"C5", "Gem"},
        {"D5", "GemIcon"},
        {"E5", "Jewelry"},
        {"F5", "beyond"},
        {"F6", "stray"},
        {"A7", "3"},
        {"C7", "Coin"},
        {"E7", "coin"},
    };
    auto& t = ItemSheet::currencyInfo();
    std::string error;
    ASSERT_TRUE(t.ParseLoaded(FeedText(cells), &error)) << error;
    // Of the rows 2 to 7, row 3 is dropped as a comment, row 4 for its missing id and row 6
    // because its only cell lies in the column without a header. Rows 2, 5 and 7 remain, in that
    // order.
    ASSERT_EQ(t.Length(), 3);
    EXPECT_EQ(t.Item(0), CurrencyInfo(0, "NONE", "NONE", CurrencyInfo::eCategory::none));
    // With column B left out, the fields take the remaining columns in order: C gives the name, D
    // the image and E the category.
    EXPECT_EQ(t.Item(1), CurrencyInfo(7, "Gem", "GemIcon", CurrencyInfo::eCategory::jewelry));
    // Row 7 has no D cell, which leaves the image name empty. Its category is in lower case and
    // still matches, just as "Jewelry" does in row 5.
    EXPECT_EQ(t.Item(2), CurrencyInfo(3, "Coin", "", CurrencyInfo::eCategory::coin));
}

TEST_F(SheetFeedTest, ConversionsOfFeedCells) {
    // The headers here are not the field names: "max" fills maxupgradelevel and "count" fills
    // upgradelevelcount. Columns are matched to fields by position, so their order matters and
    // their titles do not.
    std::vector<Cell> cells = {
        {"A1", "id"},          {"B1", "grade"},
        {"C1", "name"},        {"D1", "max"},
        {"E1", "count"},       {"F1", "coin"},
        {"G1", "dist"},        {"H1", "image"},
        {"I1", "stattype"},    {"J1", "statvalue"},
        {"K1", "maxcount"},    {"L1", "customkey"},
        {"M1", "customvalue"}, {"A2", " 5 "},
        {"B2", "T3"},          {"C2", R"(Two\nLines)"},
        {"D2", "x"},           {"E2", "1, 2,,4"},
        {"G2", "1.5,bad"},     {"I2", " Wind , Distance ,"},
        {"J2", "1,2"},         {"L2", "Default Driver"},
        {"M2", "a, ,b"},
    };
    auto& t = ItemSheet::driverInfo();
    world.log.StartCapture();
    std::string error;
    ASSERT_TRUE(t.ParseLoaded(FeedText(cells), &error)) << error;
    ASSERT_EQ(t.Length(), 1);
    const DriverInfo& d = t.Item(0);
    EXPECT_EQ(d.id, 5);
    EXPECT_EQ(d.grade, DriverInfo::eGrade::t3);
    EXPECT_EQ(d.name, "Two\nLines");
    EXPECT_EQ(d.maxupgradelevel, 0);
    // An empty piece in a list of numbers becomes 0 and keeps its place: "1, 2,,4" gives four
    // values, not three.
    EXPECT_EQ(d.upgradelevelcount, (std::vector<int>{1, 2, 0, 4}));
    // There is no F2 cell, and that makes an empty list, not a list with a single 0.
    EXPECT_TRUE(d.upgradelevelcoin.empty());
    EXPECT_EQ(d.upgradeleveldistance, (std::vector<float>{1.5f, 0.0f}));
    // The trailing comma adds no value to a list of enumeration names, and the names match
    // whatever their case.
    EXPECT_EQ(d.stattype, (std::vector<DriverInfo::eStattype>{DriverInfo::eStattype::wind,
                                                              DriverInfo::eStattype::distance}));
    // Texts in a list lose their inner spaces too. An empty piece between commas stays as an empty
    // string, as the next check shows.
    EXPECT_EQ(d.customkey, (std::vector<std::string>{"DefaultDriver"}));
    EXPECT_EQ(d.customvalue, (std::vector<std::string>{"a", "", "b"}));
    // A different row count is only a warning: the parse above has already succeeded with one row.
    EXPECT_TRUE(world.log.Contains(
        "Row mismatch, loaded data contains 1 rows wheras the compiled code expects 14 rows"));
}

TEST_F(SheetFeedTest, EnumerationCellsByNameNumberOrBlank) {
    auto cells = CurrencyCells();
    // Row 4 has only an id and a category, and row 5 has no category cell at all. An id is enough
    // for a row to be kept.
    cells.push_back({"A4", "8"});
    cells.push_back({"D4", "2"});  // the value's number
    cells.push_back({"A5", "9"});  // empty category cell: none
    cells.push_back({"B5", "Blank"});
    auto& t = ItemSheet::currencyInfo();
    std::string error;
    ASSERT_TRUE(t.ParseLoaded(FeedText(cells), &error)) << error;
    ASSERT_EQ(t.Length(), 4);
    EXPECT_EQ(t.Item(1).category, CurrencyInfo::eCategory::jewelry);
    EXPECT_EQ(t.Item(2).category, CurrencyInfo::eCategory::coin);
    EXPECT_EQ(t.Item(3).category, CurrencyInfo::eCategory::none);
}

TEST_F(SheetFeedTest, OneRowMoreGrowsTheTableWithAWarning) {
    auto& t = ItemSheet::currencyInfo();
    // The new line is joined straight to the file's text, so the data file has to end with a line
    // break.
    std::string tsv = TableTest::DataFile("currencyInfo") + "4\tStar\tStar\tcoin\n";
    world.log.StartCapture();
    std::string error;
    ASSERT_TRUE(t.ParseLoaded(FeedText(TableTest::CellsFromTsv(tsv)), &error)) << error;
    EXPECT_EQ(t.Length(), 5);
    EXPECT_EQ(t.Item(4).name, "Star");
    // The compiled rows keep their places and the added one comes after them, at index 4.
    EXPECT_EQ(t.Item(3).name, "Coin");
    EXPECT_TRUE(
        world.log.Contains("loaded data contains 5 rows wheras the compiled code expects 4"));
}

TEST_F(SheetFeedTest, UnusableFeedsLeaveTheRowsAlone) {
    // Starts from a feed that would parse and adds one cell, so that cell alone is the reason for
    // the refusal. For D3 the address is then listed twice, first with "Jewelry" and then with
    // "Diamonds".
    auto withCell = [](Cell c) {
        auto cells = CurrencyCells();
        cells.push_back(c);
        return FeedText(cells);
    };
    // Two columns cannot fill the four fields of a currency row.
    std::vector<Cell> narrow = {{"A1", "id"}, {"B1", "name"}, {"A2", "1"}};
    std::vector<Cell> onlyComments = {{"A1", "// all"}, {"B1", "x"}};
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "sheetFeedLoaded(<html>);"},
        {"truncated", FeedText(CurrencyCells()).substr(0, 80)},
        {"no entry list", R"({"feed":{"title":"x"}})"},
        {"entry not a list", R"({"feed":{"entry":{}}})"},
        {"cell without address", R"({"feed":{"entry":[{"content":{"$t":"x"}}]}})"},
        {"address past CZ", withCell({"DA2", "x"})},
        {"bad address", withCell({"2B", "x"})},
        {"unknown enumeration name", withCell({"D3", "Diamonds"})},
        {"fewer columns than fields", FeedText(narrow)},
        {"no header row", FeedText(onlyComments)},
        {"empty object", "{}"},
    };
    auto& t = ItemSheet::currencyInfo();
    // A copy taken once for all cases. The table is never reset, so a feed that changed the rows
    // before failing would be caught here and in the cases after it.
    auto before = t.ToArray();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(t.ParseLoaded(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(t.ToArray(), before) << c.what;
    }
}

TEST_F(SheetFeedTest, GetJsonCutsTheScriptWrapper) {
    // The text is cut from the first opening brace to the last closing one, so nested braces stay
    // whole and the call around them goes.
    EXPECT_EQ(SheetFeed::GetJson("cb({\"a\":{}});"), "{\"a\":{}}");
    EXPECT_EQ(SheetFeed::GetJson("no braces"), "no braces");
    // Here the last closing brace comes before the first opening one. That leaves nothing to cut
    // out, and the text comes back unchanged, as it does without braces.
    EXPECT_EQ(SheetFeed::GetJson("} {"), "} {");
}

}  // namespace
