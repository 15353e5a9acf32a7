/*
 * Runs the sheet manager's start-up check against a fixture HTTP server: the version table is
 * fetched, its rows are compared with the cached /version.bytes, and registered groups are then
 * refreshed and saved or loaded from their files. Tests set up the route and the cache first, step
 * the world until a log message appears, and then inspect files, lists and recorded operations.
 * Completion is seen through log text, so the wording of those messages is part of what the tests
 * depend on.
 */
#include "game/tables/SheetManager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/files/DataFolder.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/tables/SheetSettings.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/shop/ShopSheet.h"
#include "services/http/CurlHttpClient.h"
#include "tests/common/TableTestSupport.h"
#include "tests/common/FixtureServer.h"

using namespace Services::Testing;

namespace {

// A version table row, used for both the served feed and the cache file. The defaults let a case
// give just an id and a version. gIds holds a list column as comma-separated text, as in
// "oe1c9ae,o4qygk2".
struct Row {
    std::string id;
    int version;
    std::string doc = "docdocdoc";
    std::string gIds = "od6";
};

// The header names a type and a column in each cell, in the same form as the table's labels, and
// the data cells must follow in that order. {"Shop", 201} becomes Shop, docdocdoc, od6, 201 with
// tabs between them.
std::string VersionTsv(const std::vector<Row>& rows) {
    std::string tsv = "string id\tstring spreadsheetId\tstring[] gId\tint version\n";
    for (const Row& r : rows)
        tsv += r.id + "\t" + r.doc + "\t" + r.gIds + "\t" + std::to_string(r.version) + "\n";
    return tsv;
}

// Only id and version are written, so the cached rows have to load without the document and
// worksheet columns. An empty list would still produce a file with an empty array, which is not
// the same as having no cache.
std::string VersionCache(const std::vector<Row>& rows) {
    Engine::JsonValue items = Engine::JsonValue::MakeArray();
    for (const Row& r : rows) {
        Engine::JsonValue v = Engine::JsonValue::MakeObject();
        v.Set("id", r.id);
        v.Set("version", r.version);
        items.Push(std::move(v));
    }
    Engine::JsonValue root = Engine::JsonValue::MakeObject();
    root.Set("items", std::move(items));
    return root.Dump();
}

class SheetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        SheetSettings& s = SheetSettings::Current();
        s.feedHost = server.BaseUrl();
        s.versionTimeOut = 2.0f;
        s.answerGraceSeconds = 1.0f;
        s.http = std::make_shared<Services::CurlHttpClient>();
        world.log.echoToStderr = false;
        // Capture has to be on before the manager starts, because WaitForLog and the log checks
        // depend on the captured text.
        world.log.StartCapture();
    }
    // The route is built from the version table's current ids, so call this after any change to
    // them. The rows are turned into feed text, which sends them through the ordinary feed
    // parsing.
    void ServeVersions(const std::string& tsv) {
        const auto& t = VersionSheet::version();
        server.Route("/feeds/cells/" + t.spreadsheetId + "/" + t.gId + "/public/basic",
                     TextReply(200, TableTest::FeedText(TableTest::CellsFromTsv(tsv))));
    }
    // Adding the component does not run the check yet; that happens once the world is stepped.
    SheetManager* StartManager() {
        Engine::GameObject* g = world.CreateGameObject("SheetManager");
        SheetManager* m = g->AddComponent<SheetManager>();
        return m;
    }
    // Returns false if the text does not appear before the stepping helper gives up. Text left
    // over from an earlier check satisfies it at once, so a test that runs two checks must clear
    // the capture in between.
    bool WaitForLog(const std::string& text) {
        return TableTest::StepUntil(world, [&] { return world.log.Contains(text); });
    }

    // Members are destroyed in reverse order: the scope ends first, then the world, and the server
    // object goes last.
    FixtureServer server;
    Engine::World world;
    Engine::World::Scope scope{world};
};

TEST_F(SheetManagerTest, FirstStartWithNetworkStoresTheDownloadedTable) {
    ServeVersions(VersionTsv({{"Shop", 201}, {"Item", 305}}));
    SheetManager* m = StartManager();
    // "Verion" is how the message spells the name, so both must change together. The 1 is the
    // success code of the save.
    ASSERT_TRUE(WaitForLog("OnCompleteVersionFileSave Verion 1"));
    // A few more frames give an unwanted completion message time to show up before the negative
    // checks below.
    world.RunFrames(5);

    auto text = world.dataFolder().ReadText("/version.bytes");
    ASSERT_TRUE(text.has_value());
    auto cache = Engine::JsonValue::Parse(*text);
    ASSERT_TRUE(cache);
    ASSERT_EQ((*cache)["items"].Size(), 2u);
    EXPECT_EQ((*cache)["items"][0]["id"].AsString(), "Shop");
    EXPECT_EQ((*cache)["items"][0]["version"].AsInt(), 201);
    EXPECT_EQ((*cache)["items"][1]["version"].AsInt(), 305);
    // The document id comes back too, so the file holds the downloaded columns and not just id and
    // version.
    EXPECT_EQ((*cache)["items"][1]["spreadsheetId"].AsString(), "docdocdoc");

    // The local versions stand for the cache found at the start. There was no file then, so they
    // stay empty although the download has been written since.
    EXPECT_FALSE(m->LocalVersions().has_value());
    EXPECT_FALSE(world.log.Contains("Run "));
    EXPECT_FALSE(world.log.Contains("OnCompleteAll"));
    // Nothing is registered for the groups, so they stay open.
    EXPECT_EQ(m->UpdateList(), (std::vector<std::string>{"Shop", "Item"}));
    EXPECT_FALSE(m->Completed());
}

TEST_F(SheetManagerTest, StartWithoutNetworkWritesNothing) {
    // Starting and stopping a second server yields an address where nothing listens any more, so
    // the connection itself fails instead of being answered with 404.
    FixtureServer closed;
    ASSERT_TRUE(closed.Start());
    SheetSettings::Current().feedHost = closed.BaseUrl();
    closed.Stop();
    SheetManager* m = StartManager();
    ASSERT_TRUE(WaitForLog("OnCompleteAll listReloadFail 1 listFileLoadFail : 0"));
    EXPECT_FALSE(world.dataFolder().Exists("/version.bytes"));
    // The version table itself is the one failed reload. With no rows to compare, the update list
    // is empty and the check can complete.
    EXPECT_EQ(m->ReloadFailList(), (std::vector<std::string>{"Verion"}));
    EXPECT_TRUE(m->UpdateList().empty());
    EXPECT_TRUE(m->Completed());
}

TEST_F(SheetManagerTest, FailedDownloadLeavesTheCachedTable) {
    // Versions 1 and 2 differ from the compiled 200 and 300, so the 1 read at the end shows that
    // the rows came from this file.
    std::string cached = VersionCache({{"Shop", 1}, {"Item", 2}});
    ASSERT_TRUE(world.dataFolder().WriteText("/version.bytes", cached));
    // No route: the service answers 404.
    SheetManager* m = StartManager();
    ASSERT_TRUE(WaitForLog("OnCompleteAll listReloadFail 1 listFileLoadFail : 0"));
    EXPECT_EQ(*world.dataFolder().ReadText("/version.bytes"), cached);
    ASSERT_TRUE(m->LocalVersions().has_value());
    EXPECT_EQ(m->LocalVersions()->size(), 2u);
    EXPECT_EQ(VersionSheet::version().Item(0).version, 1);  // the cached rows
}

// Registers stand-in group operations that record what the check asked.
struct Groups {
    // Calls of all groups go into one list, so comparing it also checks the order between groups.
    std::vector<std::string> ops;
    // Result codes by group id; an id without an entry answers 1, which is success.
    std::map<std::string, int> reloadResult, loadResult;
    // The lambdas keep a pointer to this object, so it has to outlive any check that can still
    // call them.
    void Register(SheetManager& m, const std::string& id) {
        m.RegisterSheet(
            id,
            [this](const std::string& name, float, SheetCallback cb) {
                ops.push_back("reload " + name);
                int r = reloadResult.count(name) ? reloadResult[name] : 1;
                // The reload answer is posted and arrives after the call has returned, as with the
                // real tables, while save and load answer inside the call. The captures are copies
                // because the parameters are gone when the posted function runs.
                Engine::World::Current().dispatcher.Post([cb, name, r] { cb(name, r); });
            },
            [this](const std::string& name, const std::string&, SheetCallback cb) {
                ops.push_back("save " + name);
                cb(name, 1);
            },
            [this](const std::string& name, const std::string&, SheetCallback cb) {
                ops.push_back("load " + name);
                cb(name, loadResult.count(name) ? loadResult[name] : 1);
            },
            [this](const std::string& doc, const std::vector<std::string>& gIds) {
                ops.push_back("ids " + doc + " " + std::to_string(gIds.size()));
            });
    }
};

TEST_F(SheetManagerTest, EachDownloadedRowIsComparedWithTheCachedRowOfItsId) {
    struct Case {
        const char* what;
        std::vector<Row> cached;  // empty: no cache file
        std::vector<Row> downloaded;
        // In the last case Shop answers -2 and Item -1, so two reloads fail and both groups load
        // their files. Item's load then fails as well, which gives the counts 2 and 1 in the
        // completion message.
        std::map<std::string, int> reloadResult, loadResult;
        std::vector<std::string> ops;
        const char* completion;
    };
    // Rows are matched by id: in the first case a comparison by position would set Shop 200
    // against Item 300. In the second, Shop falls from 200 to -1, Item rises from 300 to 301 and
    // New has no cached row, so all three are refreshed. The saves follow the last reload because
    // the reload answers wait in the dispatcher.
    const Case cases[] = {
        {"cache lists Item first, versions unchanged",
         {{"Item", 300}, {"Shop", 200}},
         {{"Shop", 200}, {"Item", 300}},
         {},
         {},
         {"load Shop", "load Item"},
         "OnCompleteAll listReloadFail 0 listFileLoadFail : 0"},
        {"risen, negative and new versions need a refresh",
         {{"Item", 300}, {"Shop", 200}},
         {{"Shop", -1}, {"Item", 301}, {"New", 0}},
         {},
         {},
         {"ids docdocdoc 1", "reload Shop", "ids docdocdoc 1", "reload Item", "ids docdocdoc 1",
          "reload New", "save Shop", "save Item", "save New"},
         "OnCompleteAll listReloadFail 0 listFileLoadFail : 0"},
        {"first start refreshes everything",
         {},
         {{"Shop", 200}, {"Item", 300}},
         {},
         {},
         {"ids docdocdoc 1", "reload Shop", "ids docdocdoc 1", "reload Item", "save Shop",
          "save Item"},
         "OnCompleteAll listReloadFail 0 listFileLoadFail : 0"},
        {"a failed refresh falls back to the cache, whose failure is counted",
         {{"Shop", 1}, {"Item", 1}},
         {{"Shop", 2}, {"Item", 2}},
         {{"Shop", -2}, {"Item", -1}},
         {{"Item", -1}},
         {"ids docdocdoc 1", "reload Shop", "ids docdocdoc 1", "reload Item", "load Shop",
          "load Item"},
         "OnCompleteAll listReloadFail 2 listFileLoadFail : 1"},
    };
    // The check of the first frame finds no service (404) and ends.
    SheetManager* m = SheetManager::Instance();
    ASSERT_TRUE(WaitForLog("OnCompleteAll"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A check stores the version table it downloads, so without this a case would start from
        // the rows of the case before it.
        world.dataFolder().Delete("/version.bytes");
        if (!c.cached.empty()) {
            ASSERT_TRUE(world.dataFolder().WriteText("/version.bytes", VersionCache(c.cached)));
        }
        ServeVersions(VersionTsv(c.downloaded));
        // The previous completion message would otherwise end the wait below at once.
        world.log.ClearCaptured();
        Groups groups;
        groups.reloadResult = c.reloadResult;
        groups.loadResult = c.loadResult;
        // New is registered in every case although a single case serves a row for it; registration
        // alone must not start an operation.
        for (const char* id : {"Shop", "Item", "New"}) groups.Register(*m, id);
        m->RunUpdate();
        ASSERT_TRUE(WaitForLog(c.completion));
        // The additional frames would reveal a second completion, which the count below rules out.
        world.RunFrames(3);
        EXPECT_EQ(groups.ops, c.ops);
        EXPECT_EQ(world.log.Count("OnCompleteAll"), 1u);
        for (const std::string& op : c.ops) {
            if (op.starts_with("reload ")) {
                // Seven is the length of "reload ", so "reload Shop" is looked up as "Run Shop".
                EXPECT_TRUE(world.log.Contains("Run " + op.substr(7))) << op;
            }
        }
    }
}

TEST_F(SheetManagerTest, TwoStartsInARowFindEverythingCurrent) {
    ServeVersions(VersionTsv({{"Shop", 200}, {"Item", 300}}));
    // The manager is fetched before the first frame so that both groups are registered by the time
    // the check runs.
    SheetManager* m = SheetManager::Instance();
    Groups groups;
    groups.Register(*m, "Shop");
    groups.Register(*m, "Item");
    world.RunFrames(1);  // Start runs the first check
    ASSERT_TRUE(WaitForLog("OnCompleteAll"));
    world.log.ClearCaptured();
    // The first check had no cache and refreshed both groups. Its operations are dropped so that
    // the list below belongs to the second check alone.
    groups.ops.clear();
    m->RunUpdate();
    ASSERT_TRUE(WaitForLog("OnCompleteAll listReloadFail 0 listFileLoadFail : 0"));
    EXPECT_EQ(groups.ops, (std::vector<std::string>{"load Shop", "load Item"}));
}

TEST_F(SheetManagerTest, DownloadedIdsAreCheckedBeforeTheyReachAUrl) {
    ServeVersions(VersionTsv({{"Shop", 5, "x/../../admin?", "oe1c9ae,o4qygk2"}}));
    SheetManager* m = SheetManager::Instance();
    // The real shop functions are registered here, so the downloaded ids pass through
    // SetSpreadsheetId and reach the id check in Reload.
    m->RegisterSheet("Shop", ShopSheet::Reload, ShopSheet::FileSave, ShopSheet::FileLoad,
                     ShopSheet::SetSpreadsheetId);
    world.RunFrames(1);
    ASSERT_TRUE(WaitForLog("OnCompleteAll"));
    // The refused refresh counts as a failed reload. The fallback then fails too, since this world
    // has no stored shop tables, which gives 1 and 1.
    EXPECT_TRUE(world.log.Contains("OnCompleteAll listReloadFail 1 listFileLoadFail : 1"));
    EXPECT_TRUE(world.log.Contains("refusing document id"));
    for (const FixtureRequest& r : server.Received())
        EXPECT_EQ(r.path.find("admin"), std::string::npos) << r.target;
    EXPECT_EQ(ShopSheet::drop().gId, "o4qygk2");
}

}  // namespace
