/*
 * Pins the tables compiled into the program: their lengths, columns, ids and selected rows, and
 * the lookups, enumeration and random access built on them. Each test gets its own world, which
 * the table accessors work on, so a test may change rows without affecting another one. The shop
 * tests also follow references between bundle and drop rows, because a reward is found by walking
 * from one table to the other. When table data is regenerated, the expected numbers here have to
 * be updated with it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/scene/World.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/item/ItemSheet.h"
#include "game/tables/shop/ShopSheet.h"

using namespace ItemSheetTypes;
using namespace ShopSheetTypes;
using VersionSheetTypes::Version;

namespace {

class TableDataTest : public ::testing::Test {
protected:
    Engine::World world;
    // Makes this world the current one, so the static group accessors return tables that belong to
    // it.
    Engine::World::Scope scope{world};
};

TEST_F(TableDataTest, LengthsColumnsAndIdentityOfEveryTable) {
    struct Case {
        SheetTableBase* table;
        int length;
        size_t columns;
        const char* name;
        const char* worksheet;
        const char* updated;
        // Position within the group, which starts again at 0 for the item, shop and version
        // groups. SetSpreadsheetId hands out worksheet ids in this order.
        int position;
    };
    const Case cases[] = {
        {&ItemSheet::driverInfo(), 14, 13, "driverInfo", "o91wnl6", "2019-07-11 07:07:10", 0},
        {&ItemSheet::golfTeeInfo(), 7, 9, "golfTeeInfo", "ok2g1kg", "2019-07-11 07:07:11", 1},
        {&ItemSheet::avatarInfo(), 9, 8, "avatarInfo", "ogpnsuv", "2019-07-11 07:07:11", 2},
        {&ItemSheet::ballInfo(), 11, 9, "ballInfo", "o6wje92", "2019-07-11 07:07:12", 3},
        {&ItemSheet::currencyInfo(), 4, 4, "currencyInfo", "obrzfhj", "2019-07-11 07:07:13", 4},
        {&ShopSheet::bundle(), 344, 17, "bundle", "oe1c9ae", "2019-09-25 06:47:05", 0},
        {&ShopSheet::drop(), 163, 7, "drop", "o4qygk2", "2019-09-25 06:47:07", 1},
        {&VersionSheet::version(), 2, 4, "version", "od6", "2018-11-12 10:32:17", 0},
    };
    // This list and the next run parallel to cases and are read with the same index, so a new
    // table has to be inserted at the same place in all three.
    std::vector<int> lengths = {
        ItemSheet::driverInfo().Length(),   ItemSheet::golfTeeInfo().Length(),
        ItemSheet::avatarInfo().Length(),   ItemSheet::ballInfo().Length(),
        ItemSheet::currencyInfo().Length(), ShopSheet::bundle().Length(),
        ShopSheet::drop().Length(),         VersionSheet::version().Length()};
    // The column count comes from the row type, while labels come from the table data; comparing
    // both with one number keeps them in step.
    std::vector<size_t> fields = {
        SheetDriverInfo::FieldCount(),   SheetGolfTeeInfo::FieldCount(),
        SheetAvatarInfo::FieldCount(),   SheetBallInfo::FieldCount(),
        SheetCurrencyInfo::FieldCount(), SheetBundle::FieldCount(),
        SheetDrop::FieldCount(),         VersionSheetTypes::SheetVersion::FieldCount()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lengths[i], c.length);
        EXPECT_EQ(fields[i], c.columns);
        // The data file's header row must describe the row type column by column.
        EXPECT_EQ(c.table->labels.size(), c.columns);
        EXPECT_STREQ(c.table->TableName(), c.name);
        // The cache file name follows from the table name, for example /drop.bytes, so two tables
        // with the same name would share a file.
        EXPECT_EQ(c.table->CacheFile(), std::string("/") + c.name + ".bytes");
        EXPECT_EQ(c.table->gId, c.worksheet);
        EXPECT_EQ(c.table->updated, c.updated);
        EXPECT_EQ(c.table->Position(), c.position);
    }
    EXPECT_EQ(ItemSheet::driverInfo().spreadsheetId,
              "1QmRkz8WaPfHc2LsVyTn0Ue5XgJd9BiKo4ErMt6NhZqA");
    EXPECT_EQ(ShopSheet::drop().spreadsheetId, "1Kc4TzWq7NhRmXb2Lp9VdGs-Yj6FuE0oQa3MiBtHkSe8");
    EXPECT_EQ(VersionSheet::version().spreadsheetId,
              "1Vq8LhKd3RsWmTz0Pc_Ny5GbXeJu7AoFi2QkDw9EtHsM");
}

TEST_F(TableDataTest, LabelsNameTypeAndColumn) {
    // A label is the type, a space and the column name, with [] marking a list column. The order
    // matters because it is the column order of the sheet.
    EXPECT_EQ(
        ItemSheet::driverInfo().labels,
        (std::vector<std::string>{"int id", "eNum grade", "string name", "int maxupgradelevel",
                                  "int[] upgradelevelcount", "int[] upgradelevelcoin",
                                  "float[] upgradeleveldistance", "string imagename",
                                  "eNum[] stattype", "float[] statvalue", "int maxcount",
                                  "string[] customkey", "string[] customvalue"}));
    EXPECT_EQ(
        ShopSheet::bundle().labels,
        (std::vector<std::string>{"int id", "eNum[] itemcategory", "int[] itemid", "int[] count",
                                  "string name", "eNum category", "string content", "int uicount",
                                  "string[] customkey", "string[] customvalue", "string imagename",
                                  "string productid", "string producttype", "eNum pricetype",
                                  "string krprice", "string pricevalue", "string desc"}));
    EXPECT_EQ(ShopSheet::drop().labels,
              (std::vector<std::string>{"int id", "eNum[] itemcategory", "string[] itemid",
                                        "int[] dropitemweight", "int count", "string name",
                                        "string itemidname"}));
    EXPECT_EQ(VersionSheet::version().labels,
              (std::vector<std::string>{"string id", "string spreadsheetId", "string[] gId",
                                        "int version"}));
    const auto& columns = SheetTableBase::columnNames();
    // 104 is four times 26: A to Z, then AA to AZ, BA to BZ and CA to CZ. Index 26 is therefore AA
    // and index 103 the last name, CZ.
    ASSERT_EQ(columns.size(), 104u);
    EXPECT_EQ(columns[0], "A");
    EXPECT_EQ(columns[25], "Z");
    EXPECT_EQ(columns[26], "AA");
    EXPECT_EQ(columns[103], "CZ");
}

TEST_F(TableDataTest, DriverRows) {
    const auto& t = ItemSheet::driverInfo();
    // Position 0 holds a placeholder named NONE, so real drivers start at 1 and the loop below
    // does too.
    const DriverInfo& none = t.Item(0);
    EXPECT_EQ(none, DriverInfo(0, DriverInfo::eGrade::none, "NONE", 0, {0}, {0}, {0.0f}, "NONE",
                               {DriverInfo::eStattype::none}, {0.0f}, 0, {}, {}));
    const DriverInfo& rookie = t.Item(1);
    EXPECT_EQ(rookie.id, 1000);
    EXPECT_EQ(rookie.grade, DriverInfo::eGrade::t1);
    EXPECT_EQ(rookie.name, "Rookie");
    EXPECT_EQ(rookie.maxupgradelevel, 10);
    // Ten levels need nine upgrades, so the count and coin lists have nine entries, while the
    // distance list has ten, one for each level including the first.
    EXPECT_EQ(rookie.upgradelevelcount,
              (std::vector<int>{10, 20, 40, 80, 160, 350, 700, 1500, 3000}));
    EXPECT_EQ(rookie.upgradelevelcoin.size(), 9u);
    EXPECT_EQ(rookie.upgradelevelcoin.back(), 400000);
    EXPECT_EQ(rookie.upgradeleveldistance,
              (std::vector<float>{430, 434, 438, 442, 446, 450, 455, 460, 464, 468}));
    EXPECT_EQ(rookie.customkey, (std::vector<std::string>{"DefaultDriver"}));
    EXPECT_EQ(rookie.customvalue, (std::vector<std::string>{"DefaultDriver"}));
    // Values pair up with stattype by index: wind 0, distance 406, concentration 0.
    EXPECT_EQ(rookie.statvalue, (std::vector<float>{0, 406, 0}));

    for (int i = 1; i < t.Length(); ++i) {
        const DriverInfo& d = t.Item(i);
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.imagename, d.name);
        EXPECT_EQ(d.maxcount, 999);
        EXPECT_EQ(d.stattype, (std::vector<DriverInfo::eStattype>{
                                  DriverInfo::eStattype::wind, DriverInfo::eStattype::distance,
                                  DriverInfo::eStattype::concentration}));
        // The rule for the upgrade lists: a driver with 7 levels has 6 counts, 6 coin prices and 7
        // distances. Code that indexes them by level depends on these lengths.
        EXPECT_EQ(d.upgradelevelcount.size(), static_cast<size_t>(d.maxupgradelevel - 1));
        EXPECT_EQ(d.upgradelevelcoin.size(), static_cast<size_t>(d.maxupgradelevel - 1));
        EXPECT_EQ(d.upgradeleveldistance.size(), static_cast<size_t>(d.maxupgradelevel));
        if (i > 1) {
            // Row 1 is the one driver that carries a custom key, which marks it as the default.
            EXPECT_TRUE(d.customkey.empty());
        }
        // From row 8 on, the lists have the lengths of a driver with seven levels.
        if (i >= 8) {
            EXPECT_EQ(d.upgradelevelcount.size(), 6u);
            EXPECT_EQ(d.upgradeleveldistance.size(), 7u);
        }
    }
    const DriverInfo& ironman = t.Item(12);
    EXPECT_EQ(ironman.id, 40001);
    EXPECT_EQ(ironman.grade, DriverInfo::eGrade::t5);
    // Read with the stat order checked in the loop, this is wind 50, distance 620 and
    // concentration 10.
    EXPECT_EQ(ironman.statvalue, (std::vector<float>{50, 620, 10}));
    // Two rows share the same distance steps here, so a change to one of them has to be made in
    // both or this check has to go.
    EXPECT_EQ(ironman.upgradeleveldistance, t.Item(8).upgradeleveldistance);
    EXPECT_EQ(ironman.upgradelevelcoin,
              (std::vector<int>{15000, 30000, 60000, 120000, 250000, 500000}));
    EXPECT_EQ(t.Item(7).upgradeleveldistance,
              (std::vector<float>{470, 477, 484, 491, 498, 505, 513}));
    EXPECT_EQ(t.Item(9).upgradelevelcoin,
              (std::vector<int>{10000, 20000, 40000, 80000, 150000, 300000}));
}

TEST_F(TableDataTest, GolfTeeAvatarBallAndCurrencyRows) {
    const GolfTeeInfo& trust = ItemSheet::golfTeeInfo().Item(3);
    // Comparing the whole row covers every field at once, including the two empty custom lists.
    // The two values belong to distance and concentration, in that order.
    EXPECT_EQ(trust,
              GolfTeeInfo(10002, GolfTeeInfo::eGrade::t2, "TRUST", "Trust",
                          {GolfTeeInfo::eStattype::distance, GolfTeeInfo::eStattype::concentration},
                          {3, 3}, 999, {}, {}));
    EXPECT_EQ(ItemSheet::golfTeeInfo().Item(6).grade, GolfTeeInfo::eGrade::t3);

    const AvatarInfo& megan = ItemSheet::avatarInfo().Item(7);
    EXPECT_EQ(megan.id, 30001);
    EXPECT_EQ(megan.imagename, "Megan");
    EXPECT_EQ(megan.category, AvatarInfo::eCategory::avatar);
    EXPECT_EQ(megan.statvalue, (std::vector<float>{60, 13, 0, 20, 0}));
    EXPECT_EQ(megan.stattype.size(), 5u);
    // Index 3 links the two lists: the coin bonus of this avatar is the 20 at the same place in
    // statvalue.
    EXPECT_EQ(megan.stattype[3], AvatarInfo::eStattype::coinbonus);
    EXPECT_EQ(megan.maxcount, 1);
    EXPECT_EQ(ItemSheet::avatarInfo().Item(0).category, AvatarInfo::eCategory::none);

    const BallInfo& ball = ItemSheet::ballInfo().Item(1);
    EXPECT_EQ(ball.id, 1000);
    EXPECT_EQ(ball.name, "Ball");
    EXPECT_EQ(ball.imagename, "GolfBall");
    EXPECT_EQ(ball.customkey, (std::vector<std::string>{"DefaultBall"}));
    const BallInfo& fox = ItemSheet::ballInfo().Item(8);
    EXPECT_EQ(fox.name, "DESERTFOX");
    // The last stat type goes with the last value, so this ball has 60 for ignoring bunkers and 0
    // for its other stats.
    EXPECT_EQ(fox.stattype.back(), BallInfo::eStattype::bunkerignore);
    EXPECT_EQ(fox.statvalue, (std::vector<float>{0, 0, 0, 0, 60}));
    EXPECT_EQ(ItemSheet::ballInfo().Item(10).id, 20005);

    const auto& cur = ItemSheet::currencyInfo();
    // The ids equal the positions 1 to 3 in this table, unlike the driver and ball tables, where
    // ids and positions differ.
    EXPECT_EQ(cur.Item(1), CurrencyInfo(1, "None", "None", CurrencyInfo::eCategory::none));
    EXPECT_EQ(cur.Item(2), CurrencyInfo(2, "Jewel", "Jewelry", CurrencyInfo::eCategory::jewelry));
    EXPECT_EQ(cur.Item(3), CurrencyInfo(3, "Coin", "Coin", CurrencyInfo::eCategory::coin));
}

// Maps each id to a pointer into the table's own array, so the map is valid only until that array
// is resized or refreshed. If an id occurred twice, the later row would win; BundleRows checks
// that this does not happen.
std::map<int, const Bundle*> BundlesById() {
    std::map<int, const Bundle*> out;
    for (const Bundle& b : ShopSheet::bundle()) out[b.id] = &b;
    return out;
}

TEST_F(TableDataTest, BundleRows) {
    const auto& t = ShopSheet::bundle();
    using C = Bundle::eCategory;
    using IC = Bundle::eItemcategory;
    // Default row and the six placeholders, in enumeration order.
    for (int i = 0; i < 7; ++i) {
        // In these seven rows the position, the id and the numeric values of both categories are
        // the same number. Inserting an enumerator in the middle would break that.
        const Bundle& b = t.Item(i);
        EXPECT_EQ(b.id, i);
        EXPECT_EQ(b.name, "NONE");
        EXPECT_EQ(static_cast<int>(b.category), i);
        EXPECT_EQ(b.itemcategory, (std::vector<IC>{static_cast<IC>(i)}));
        EXPECT_EQ(b.producttype, "none");
        EXPECT_EQ(b.pricetype, Bundle::ePricetype::none);
        EXPECT_EQ(b.pricevalue, "0");
        EXPECT_EQ(b.uicount, i == 0 ? 0 : 1);
        // Row 1 refers to item 1 and the other six to item 0.
        EXPECT_EQ(b.itemid, (std::vector<int>{i == 1 ? 1 : 0}));
    }
    // Ids are unique and ascend within each listed family; names empty past row 6.
    std::set<int> ids;
    for (int i = 0; i < t.Length(); ++i) {
        // insert reports false for an id that is already in the set, so a duplicate fails here and
        // is named in the message.
        EXPECT_TRUE(ids.insert(t.Item(i).id).second) << t.Item(i).id;
        if (i >= 7) {
            EXPECT_EQ(t.Item(i).name, "");
        }
        EXPECT_EQ(t.Item(i).content, "");
    }
    auto by = BundlesById();
    // at throws when an id is absent, so a removed row ends the test with an error instead of
    // being read through a null pointer.
    const Bundle& root = *by.at(2000);
    EXPECT_EQ(root.category, C::drop);
    EXPECT_EQ(root.itemid, (std::vector<int>{300, 301, 302, 303, 304, 305, 306}));
    EXPECT_EQ(root.itemcategory.size(), 7u);
    // Eight counts stand beside seven item ids. The lists of a bundle row need not have equal
    // lengths, so the length of one must not be used to index another.
    EXPECT_EQ(root.count.size(), 8u);
    EXPECT_EQ(root.customkey, (std::vector<std::string>{"FreeBox"}));
    EXPECT_EQ(root.desc, "FreeBox-Reward-All");
    for (int id : {4001, 4002, 4003, 4401, 4402, 4403, 4801, 4802, 4803}) {
        // These rows carry seven categories but six item ids and six counts; the extra category
        // has no item beside it.
        EXPECT_EQ(by.at(id)->itemcategory.size(), 7u) << id;
        EXPECT_EQ(by.at(id)->itemid.size(), 6u) << id;
        EXPECT_EQ(by.at(id)->count.size(), 6u) << id;
    }
    EXPECT_EQ(by.at(4002)->itemid, (std::vector<int>{600, 603, 605, 606, 607, 608}));
    EXPECT_EQ(by.at(4800)->itemid, (std::vector<int>{800, 801, 805, 806, 807, 808}));

    const Bundle& jewel = *by.at(1000);
    EXPECT_EQ(jewel.pricetype, Bundle::ePricetype::inapp_g);
    EXPECT_EQ(jewel.productid, "com.hobnel.qev_product_1");
    EXPECT_EQ(jewel.count, (std::vector<int>{90}));
    EXPECT_EQ(jewel.itemid, (std::vector<int>{2}));
    // A plain string column keeps its comma, so this is a single text. In a list column such as
    // customkey the entries arrive separately.
    EXPECT_EQ(by.at(1011)->imagename, "null,Jewelry06");
    EXPECT_EQ(by.at(1011)->pricevalue, "golf_jewels06.ios");
    EXPECT_EQ(by.at(1230)->producttype, "consumable");
    EXPECT_EQ(by.at(1231)->pricevalue, "golf_unlimit02.ios");
    EXPECT_EQ(by.at(1232)->producttype, "subscription");
    EXPECT_EQ(by.at(1232)->pricevalue, "golf_unlimit01.ios");
    // The two entries of a list column stay in sheet order, with the period first.
    EXPECT_EQ(by.at(1232)->customvalue, (std::vector<std::string>{"30d", "aa"}));
    EXPECT_EQ(by.at(1104)->customkey, (std::vector<std::string>{"MegaDeal", "BPC"}));
    EXPECT_EQ(by.at(1104)->itemid, (std::vector<int>{900, 901, 902, 903}));

    // Ball offer 5 in size 1; coin pack 2; golf tee offer; uicount exceptions.
    const Bundle& ball = *by.at(303);
    EXPECT_EQ(ball.itemid, (std::vector<int>{20003}));
    EXPECT_EQ(ball.count, (std::vector<int>{10}));
    EXPECT_EQ(ball.pricetype, Bundle::ePricetype::jewelry);
    EXPECT_EQ(ball.pricevalue, "80");
    EXPECT_EQ(ball.customkey, (std::vector<std::string>{"BallPopup", "BallCard"}));
    // Keys and values pair up by index: BallPopup has "5-1" and BallCard has "5".
    EXPECT_EQ(ball.customvalue, (std::vector<std::string>{"5-1", "5"}));
    EXPECT_EQ(by.at(208)->customvalue, (std::vector<std::string>{"3-3"}));
    EXPECT_EQ(by.at(208)->pricevalue, "7000");
    EXPECT_EQ(by.at(901)->count, (std::vector<int>{25000}));
    EXPECT_EQ(by.at(901)->imagename, "Coin02,Coin02a");
    EXPECT_EQ(by.at(1310)->count, (std::vector<int>{40}));
    // The displayed count may differ from the amount given: this row shows 1 but contains 40.
    EXPECT_EQ(by.at(1310)->uicount, 1);
    EXPECT_EQ(by.at(2001)->uicount, 7);
    EXPECT_EQ(by.at(4006)->uicount, 70);
    EXPECT_EQ(by.at(708)->itemid, (std::vector<int>{30002}));
    EXPECT_EQ(by.at(708)->count, (std::vector<int>{3}));
    EXPECT_EQ(by.at(704)->itemid, (std::vector<int>{30001}));
    EXPECT_EQ(by.at(704)->count, (std::vector<int>{2}));
    EXPECT_EQ(by.at(705)->desc, "Driver-3-Slot");
    EXPECT_EQ(by.at(502)->desc, "Driver-1-Slot");
    EXPECT_EQ(by.at(600)->desc, "Driver-2-Slot");
    EXPECT_EQ(by.at(5258)->count, (std::vector<int>{25}));
    EXPECT_EQ(by.at(5258)->customkey, (std::vector<std::string>{"AdMovieReward-9-1"}));

    // Test rows.
    EXPECT_EQ(by.at(10001)->itemid.size(), 8u);
    EXPECT_EQ(by.at(10002)->itemid.size(), 12u);
    EXPECT_EQ(by.at(10003)->itemid.size(), 9u);
    EXPECT_EQ(by.at(10004)->itemid.size(), 6u);
    EXPECT_EQ(by.at(10010)->count, (std::vector<int>{5851}));
    EXPECT_EQ(by.at(10131)->count, (std::vector<int>{300000}));
    EXPECT_EQ(by.at(20013)->itemid.size(), 24u);
    EXPECT_EQ(by.at(20013)->itemid.front(), 10020);
    // The highest test id is also the last row of the table, so rows appended after it will fail
    // this line.
    EXPECT_EQ(t.Item(t.Length() - 1).id, 20013);
    EXPECT_EQ(by.at(10000)->customkey, (std::vector<std::string>{"test"}));
}

TEST_F(TableDataTest, DropRowsAndTheirReferences) {
    const auto& t = ShopSheet::drop();
    using IC = Drop::eItemcategory;
    // Item ids are text in the drop table, unlike the integers in bundle, and have to be converted
    // before a lookup.
    EXPECT_EQ(t.Item(0), Drop(0, {IC::none}, {"0"}, {0}, 0, "NONE", ""));
    std::map<int, const Drop*> by;
    // emplace keeps the first row of an id and returns false for a second one, so this fills the
    // map and checks uniqueness in one pass.
    for (const Drop& d : t) EXPECT_TRUE(by.emplace(d.id, &d).second) << d.id;

    const Drop& d303 = *by.at(303);
    // The category tells which table an id belongs to: weight 70 leads to drop row 350, weight 30
    // to bundle row 1, the placeholder that stands for nothing.
    EXPECT_EQ(d303.itemcategory, (std::vector<IC>{IC::drop, IC::bundle}));
    EXPECT_EQ(d303.itemid, (std::vector<std::string>{"350", "1"}));
    EXPECT_EQ(d303.dropitemweight, (std::vector<int>{70, 30}));
    EXPECT_EQ(d303.itemidname, "FreeBoxReward");
    // 7 and 993 add up to 1000, so the chance is 0.7 percent; a total of 100 could not express it
    // in whole numbers.
    EXPECT_EQ(by.at(305)->dropitemweight, (std::vector<int>{7, 993}));
    EXPECT_EQ(by.at(201)->itemidname, "Driver1Slot");
    EXPECT_EQ(by.at(10000)->itemid, (std::vector<std::string>{"10001"}));
    EXPECT_EQ(by.at(10131)->itemid, (std::vector<std::string>{"10131"}));

    // The weight rule: "(p%)" below 100 has two entries, prize then nothing;
    // "(100%)" and unlabelled rows weigh everything 1 except the driver slots.
    const std::map<std::string, std::pair<int, int>> odds = {
        {"(70%)", {70, 30}}, {"(50%)", {50, 50}}, {"(30%)", {30, 70}}, {"(0.7%)", {7, 993}}};
    // The driver slot rows share out a total of 100 among their entries and are exempt from the
    // equal weight rule.
    std::set<int> slots = {201, 202, 203};
    auto bundles = BundlesById();
    for (const Drop& d : t) {
        // The placeholder row has count 0 and would fail the check for a count of 1.
        if (d.id == 0) continue;
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.count, 1);
        // These stop the test on a mismatch because the loops below use one index for all three
        // lists.
        ASSERT_EQ(d.itemcategory.size(), d.itemid.size());
        ASSERT_EQ(d.itemid.size(), d.dropitemweight.size());
        bool chance = false;
        for (const auto& [suffix, w] : odds) {
            // The opening bracket belongs to the suffix, so the match covers the whole percentage.
            // A name ending in "(100%)" matches no entry and falls under the equal weight rule.
            if (d.name.ends_with(suffix)) {
                chance = true;
                EXPECT_EQ(d.dropitemweight, (std::vector<int>{w.first, w.second}));
                EXPECT_EQ(d.itemcategory, (std::vector<IC>{IC::drop, IC::bundle}));
                EXPECT_EQ(d.itemid[1], "1");
            }
        }
        int sum = 0;
        for (int w : d.dropitemweight) sum += w;
        if (slots.count(d.id)) {
            EXPECT_EQ(sum, 100);
        } else if (!chance) {
            // With a weight of 1 for each entry the sum equals the number of entries, so a row
            // with three prizes must add up to 3.
            EXPECT_EQ(sum, static_cast<int>(d.dropitemweight.size()));
        }
        // Every entry names a row that exists.
        for (size_t k = 0; k < d.itemid.size(); ++k) {
            int id = std::stoi(d.itemid[k]);
            // Bundle entries are looked up among the bundles and the remaining ones among the
            // drops; the two tables have overlapping ids, so the category decides.
            if (d.itemcategory[k] == IC::bundle) {
                EXPECT_TRUE(bundles.count(id)) << id;
            } else {
                EXPECT_TRUE(by.count(id)) << id;
            }
        }
    }
    for (const auto& [id, b] : bundles) {
        // The seven placeholder rows run through the category values in turn with dummy item ids,
        // so they are left out of the reference check.
        if (b->category != Bundle::eCategory::drop || id < 7) continue;
        for (int ref : b->itemid) EXPECT_TRUE(by.count(ref)) << id << " -> " << ref;
    }
}

TEST_F(TableDataTest, VersionRowsAndLookups) {
    auto& t = VersionSheet::version();
    EXPECT_EQ(t.Item(0),
              Version("Shop", "1Kc4TzWq7NhRmXb2Lp9VdGs-Yj6FuE0oQa3MiBtHkSe8", {"od6"}, 200));
    EXPECT_EQ(t.Item(1),
              Version("Item", "1QmRkz8WaPfHc2LsVyTn0Ue5XgJd9BiKo4ErMt6NhZqA", {"od6"}, 300));
    // Lookup by key returns a pointer that is null for an unknown id, while lookup by position
    // returns a reference. The explicit std::string selects the key version.
    ASSERT_NE(t.Item(std::string("Item")), nullptr);
    EXPECT_EQ(t.Item(std::string("Item"))->version, 300);
    EXPECT_EQ(t.Item(std::string("Other")), nullptr);
    EXPECT_TRUE(t.ContainsKey("Shop"));
    // Keys are compared with case, so an id in the version table has to match the registered group
    // name exactly.
    EXPECT_FALSE(t.ContainsKey("shop"));
    EXPECT_EQ(t.shop().id, "Shop");
    EXPECT_EQ(t.item().id, "Item");
}

TEST_F(TableDataTest, EnumerationRandomAndBounds) {
    auto& t = ItemSheet::driverInfo();
    auto e = t.GetEnumerator();
    std::vector<int> seen;
    while (e.MoveNext()) seen.push_back(e.Current().id);
    ASSERT_EQ(seen.size(), 14u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 40002);
    // Calling MoveNext again at the end stays false and leaves idx on the last row, 13, rather
    // than moving past it.
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(e.idx, 13);
    e.Reset();
    // Reset puts the enumerator in front of the first row, so one MoveNext is needed before
    // Current is read again.
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current().id, 0);

    // Every position, the "NONE" row included, comes up.
    std::set<int> drawn;
    // Stops as soon as all 14 ids have been drawn. The limit of 2000 is large enough that an even
    // draw will practically never miss one, and it keeps a broken draw from looping forever.
    for (int i = 0; i < 2000 && drawn.size() < 14; ++i) drawn.insert(t.Random().id);
    EXPECT_EQ(drawn.size(), 14u);
    EXPECT_TRUE(drawn.count(0));

    // A position outside 0 to 13 gives a default row instead of failing, so callers that need to
    // tell the difference have to check Length themselves.
    EXPECT_EQ(t.Item(-1), DriverInfo());
    EXPECT_EQ(t.Item(14), DriverInfo());

    // ToArray is the table's own array.
    t.ToArray()[1].name = "Changed";
    EXPECT_EQ(t.Item(1).name, "Changed");
}

TEST_F(TableDataTest, GroupsArePerWorldAndSetSpreadsheetId) {
    // Worksheet ids are assigned by position, x to bundle and y to drop, while both tables get the
    // same document id.
    ShopSheet::SetSpreadsheetId("doc", {"x", "y"});
    EXPECT_EQ(ShopSheet::bundle().gId, "x");
    EXPECT_EQ(ShopSheet::drop().gId, "y");
    EXPECT_EQ(ShopSheet::bundle().spreadsheetId, "doc");
    EXPECT_EQ(ShopSheet::drop().spreadsheetId, "doc");

    world.log.StartCapture();
    // One id for five tables: the first table takes it, the others keep their worksheet ids, and
    // the document id is still set on the last one. The mismatch is logged rather than treated as
    // an error.
    ItemSheet::SetSpreadsheetId("doc2", {"a"});
    EXPECT_EQ(ItemSheet::driverInfo().gId, "a");
    EXPECT_EQ(ItemSheet::golfTeeInfo().gId, "ok2g1kg");
    EXPECT_EQ(ItemSheet::currencyInfo().spreadsheetId, "doc2");
    EXPECT_TRUE(world.log.Contains("1 worksheet ids for 5 tables"));

    Engine::World other;
    // Switches the current world for the rest of the test. The shop tables seen from here have
    // their compiled ids, so the "x" set above stayed in the first world.
    Engine::World::Scope otherScope(other);
    EXPECT_EQ(ShopSheet::bundle().gId, "oe1c9ae");
}

}  // namespace
