/*
 * Writes the game's tables to cache files in a world's data folder, changes the rows in memory and
 * loads them back, checking the rows, the files and the reported results. The tables are reached
 * through static accessors, so the fixture keeps its own world in scope for the whole test.
 * Results arrive through a callback that appends to one list, which tests clear before the step
 * they look at. In these tests 1 means success, -1 a cache that is not there as a file, and -2 a
 * damaged cache or a failed write.
 */
#include <gtest/gtest.h>

#include "engine/files/DataFolder.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/item/ItemSheet.h"
#include "game/tables/shop/ShopSheet.h"

using namespace ItemSheetTypes;
using namespace ShopSheetTypes;

namespace {

class SheetCacheTest : public ::testing::Test {
protected:
    std::string Folder() { return world.dataFolder().Root().string(); }
    // A missing or unreadable file gives a default value instead of stopping the test, so the
    // caller's checks on sizes and fields are what fail.
    Engine::JsonValue Cache(const std::string& file) {
        auto text = world.dataFolder().ReadText(file);
        return text ? Engine::JsonValue::Parse(*text).value_or(Engine::JsonValue())
                    : Engine::JsonValue();
    }
    Engine::World world;
    // Declared after the world because it is built from it, and members are destroyed in reverse
    // order, so the scope ends first.
    Engine::World::Scope scope{world};
    std::vector<std::pair<std::string, int>> calls;
    SheetCallback Record() {
        // Every call is appended, so comparing the whole list also catches a callback made twice
        // or not at all. The callback keeps a pointer to the fixture and must not outlive it.
        return [this](const std::string& name, int result) { calls.emplace_back(name, result); };
    }
};

TEST_F(SheetCacheTest, SaveThenLoadGivesBackEveryTable) {
    // Change the rows after saving so the load visibly restores them.
    auto roundTrip = [&](auto& table, auto mutate) {
        SCOPED_TRACE(table.TableName());
        // This has to be a copy: ToArray() hands out the table's own rows, which the mutation
        // below changes.
        auto saved = table.ToArray();
        calls.clear();
        table.FileSave("save", Folder(), Record());
        ASSERT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"save", 1}}));
        mutate(table.ToArray());
        table.FileLoad("load", Folder(), Record());
        // The list still holds the save's entry, so only the last one is looked at.
        ASSERT_EQ(calls.back(), (std::pair<std::string, int>{"load", 1}));
        EXPECT_EQ(table.ToArray(), saved);
    };
    auto shrink = [](auto& rows) { rows.resize(1); };
    roundTrip(ItemSheet::driverInfo(), shrink);
    roundTrip(ItemSheet::golfTeeInfo(), shrink);
    roundTrip(ItemSheet::avatarInfo(), shrink);
    roundTrip(ItemSheet::ballInfo(), shrink);
    roundTrip(ItemSheet::currencyInfo(), shrink);
    roundTrip(ShopSheet::bundle(), shrink);
    roundTrip(ShopSheet::drop(), shrink);
    // This table keeps its row count and has one value changed, which shows that a load restores
    // contents as well as length.
    roundTrip(VersionSheet::version(), [](auto& rows) { rows[0].version = 1; });
}

TEST_F(SheetCacheTest, CacheFilesStoreEnumerationsAsTheirNumbers) {
    ItemSheet::FileSave("item", Folder(), Record());
    ShopSheet::FileSave("shop", Folder(), Record());
    // Saving a group reports once under the group's name, although it writes a file for each of
    // its tables.
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"item", 1}, {"shop", 1}}));

    Engine::JsonValue tees = Cache("/golfTeeInfo.bytes");
    ASSERT_EQ(tees["items"].Size(), 7u);
    // The fallback of -9 is none of the expected numbers, so an absent field cannot pass for a
    // right one.
    EXPECT_EQ(tees["items"][1]["grade"].AsInt(-9), 1);  // t2 is 1 here
    EXPECT_EQ(tees["items"][1]["name"].AsString(), "HAPPY");
    Engine::JsonValue drivers = Cache("/driverInfo.bytes");
    EXPECT_EQ(drivers["items"][2]["grade"].AsInt(-9), 2);  // and 2 for drivers
    EXPECT_EQ(drivers["items"][1]["upgradelevelcount"].Size(), 9u);

    Engine::JsonValue bundles = Cache("/bundle.bytes");
    ASSERT_EQ(bundles["items"].Size(), 344u);
    // Rows are found by id, not by position. The pointers lead into bundles, which has to stay
    // alive while they are used.
    const Engine::JsonValue* root = nullptr;
    const Engine::JsonValue* jewel = nullptr;
    for (const Engine::JsonValue& b : bundles["items"]) {
        if (b["id"].AsInt() == 2000) root = &b;
        if (b["id"].AsInt() == 1000) jewel = &b;
    }
    ASSERT_TRUE(root && jewel);
    EXPECT_EQ((*root)["category"].AsInt(-9), 5);
    EXPECT_EQ((*jewel)["pricetype"].AsInt(-9), 3);

    Engine::JsonValue drops = Cache("/drop.bytes");
    const Engine::JsonValue* d303 = nullptr;
    for (const Engine::JsonValue& d : drops["items"])
        if (d["id"].AsInt() == 303) d303 = &d;
    ASSERT_TRUE(d303);
    EXPECT_EQ((*d303)["itemcategory"][0].AsInt(-9), 2);
    EXPECT_EQ((*d303)["itemcategory"][1].AsInt(-9), 1);
    EXPECT_EQ((*d303)["itemid"][0].AsString(), "350");
    // The indented form.
    EXPECT_NE(world.dataFolder().ReadText("/drop.bytes")->find("\n    "), std::string::npos);
}

TEST_F(SheetCacheTest, MissingOrDamagedCacheKeepsTheRows) {
    auto& t = ItemSheet::currencyInfo();
    auto compiled = t.ToArray();
    struct Case {
        const char* what;
        const char* text;  // null: no file; "/": a folder of that name
        int expected;
        const char* logged;  // null: nothing
    };
    const Case cases[] = {
        {"no file", nullptr, -1, nullptr},
        {"a folder", "/", -1, "currencyInfo.bytes: not a file"},
        {"not JSON", "{\"items\":[", -2, "currencyInfo.bytes: damaged"},
        {"not an object", "[1,2]", -2, "currencyInfo.bytes: damaged"},
        {"no items", "{\"rows\":[]}", -2, "currencyInfo.bytes: damaged"},
        {"items not a list", "{\"items\":{}}", -2, "currencyInfo.bytes: damaged"},
    };
    const std::filesystem::path file = world.dataFolder().Path("/currencyInfo.bytes");
    world.log.StartCapture();
    for (const Case& c : cases) {
        // The case before may have left a file or a folder under this name. remove_all clears
        // either and accepts that nothing is there.
        std::filesystem::remove_all(file);
        if (c.text && std::string_view(c.text) == "/") {
            std::filesystem::create_directory(file);
        } else if (c.text) {
            ASSERT_TRUE(world.dataFolder().WriteText("/currencyInfo.bytes", c.text));
        }
        // Cleared after the file is prepared, so that what is captured comes from the load alone.
        world.log.ClearCaptured();
        calls.clear();
        t.FileLoad("load", Folder(), Record());
        EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"load", c.expected}}))
            << c.what;
        // The table is not reset between cases, so rows spoilt by one case would show up in the
        // later ones too.
        EXPECT_EQ(t.ToArray(), compiled) << c.what;
        if (c.logged)
            EXPECT_TRUE(world.log.Contains(c.logged)) << c.what;
        else
            EXPECT_EQ(world.log.Captured().size(), 0u) << c.what;
    }
    std::filesystem::remove_all(file);
    // A readable file replaces the rows whatever their count.
    ASSERT_TRUE(world.dataFolder().WriteText("/currencyInfo.bytes",
                                             R"({"items":[{"id":9,"name":"X","category":2}]})"));
    t.FileLoad("load", Folder(), Record());
    ASSERT_EQ(t.Length(), 1);
    // The row in the file has no imagename, which loads as an empty string, and its category 2 is
    // read back as coin.
    EXPECT_EQ(t.Item(0), CurrencyInfo(9, "X", "", CurrencyInfo::eCategory::coin));
}

TEST_F(SheetCacheTest, GroupLoadWithOneCacheMissingCallsBackOnceWithMinusOne) {
    // Only one of the group's files exists after this. The callback may be null when nobody needs
    // the result.
    ItemSheet::driverInfo().FileSave("x", Folder(), nullptr);
    calls.clear();
    ItemSheet::FileLoad("items", Folder(), Record());
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"items", -1}}));
    calls.clear();
    ItemSheet::FileSave("items", Folder(), Record());
    ItemSheet::FileLoad("items", Folder(), Record());
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"items", 1}, {"items", 1}}));
}

TEST_F(SheetCacheTest, FailedWriteIsReportedAndLeavesTheOldFile) {
    auto& t = ShopSheet::drop();
    t.FileSave("first", Folder(), nullptr);
    std::string before = *world.dataFolder().ReadText("/drop.bytes");
    // Makes the rows differ from the file, so a write that got through in spite of the fault would
    // be noticed.
    t.ToArray().resize(2);
    for (Engine::WriteStage stage :
         {Engine::WriteStage::Open, Engine::WriteStage::Write, Engine::WriteStage::Rename}) {
        // The hook answers true for the stage that is to fail. The stage is captured by value,
        // since the hook is stored beyond this statement.
        world.dataFolder().faultHook = [stage](Engine::WriteStage s) { return s == stage; };
        calls.clear();
        t.FileSave("save", Folder(), Record());
        EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"save", -2}}));
        // Even when only the rename fails, after the new text was written, the old file must read
        // as before. New contents may therefore not go straight into the file under its final
        // name.
        EXPECT_EQ(*world.dataFolder().ReadText("/drop.bytes"), before);
    }
    world.dataFolder().faultHook = nullptr;
}

TEST_F(SheetCacheTest, AnotherFolderWorksToo) {
    // The test does not create this folder, so the save has to do it.
    std::string other = Folder() + "/elsewhere";
    calls.clear();
    VersionSheet::FileSave("v", other, Record());
    VersionSheet::version().ToArray().clear();
    VersionSheet::FileLoad("v", other, Record());
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"v", 1}, {"v", 1}}));
    EXPECT_EQ(VersionSheet::version().Length(), 2);
    // The save must go to the folder it was given and leave nothing in the world's own.
    EXPECT_FALSE(world.dataFolder().Exists("/version.bytes"));
}

}  // namespace
