/*
 * Drives table and group refreshes from the Reload call through the HTTP client and the feed
 * parsing to the rows and the result callback. Results arrive while the world is stepped, not
 * inside the call, and the fixture collects them as name and code pairs. Code 1 means the rows
 * were replaced, -1 that no answer came in time, and -2 that the request was refused or failed or
 * that its content could not be used. After a failure the old rows must still be there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "game/tables/SheetSettings.h"
#include "game/tables/ShopSheet_Loader.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/item/ItemSheet.h"
#include "game/tables/shop/ShopSheet.h"
#include "services/http/CurlHttpClient.h"
#include "services/http/FakeHttpClient.h"
#include "tests/common/TableTestSupport.h"
#include "tests/common/FixtureServer.h"
#include "tests/common/TestCertificates.h"

using namespace Services::Testing;
using Calls = std::vector<std::pair<std::string, int>>;

namespace {

// Uses the ids the table holds at the moment of the call, so a route made before an id change no
// longer matches the request.
std::string FeedPath(const SheetTableBase& t) {
    return "/feeds/cells/" + t.spreadsheetId + "/" + t.gId + "/public/basic";
}

class SheetRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        SheetSettings& s = SheetSettings::Current();
        s.feedHost = server.BaseUrl();
        s.answerGraceSeconds = 1.0f;
        s.http = std::make_shared<Services::CurlHttpClient>();
    }
    void Serve(const SheetTableBase& t, const std::string& name) {
        server.Route(FeedPath(t), TextReply(200, TableTest::FeedFromTsv(name)));
    }
    // The callback writes into the fixture, and the name it records is the one passed to Reload,
    // not necessarily a table name.
    SheetCallback Record() {
        return [this](const std::string& name, int result) { calls.emplace_back(name, result); };
    }
    // Waits for at least n results, so it does not notice extra ones. Tests compare the whole list
    // afterwards, some after a few more frames, to catch a callback that fires twice.
    bool WaitForCalls(size_t n, double seconds = 10) {
        return TableTest::StepUntil(
            world, [&] { return calls.size() >= n; }, seconds);
    }

    FixtureServer server;
    Engine::World world;
    Engine::World::Scope scope{world};
    Calls calls;
};

TEST_F(SheetRefreshTest, GroupRefreshesGiveTheCompiledRows) {
    for (SheetTableBase* t : ItemSheet::Tables()) Serve(*t, t->TableName());
    for (SheetTableBase* t : ShopSheet::Tables()) Serve(*t, t->TableName());
    Serve(VersionSheet::version(), "version");

    // auto drops the reference that ToArray returns, so these are copies and are not affected by
    // the damage done to the tables below.
    auto compiledDrivers = ItemSheet::driverInfo().ToArray();
    auto compiledBundles = ShopSheet::bundle().ToArray();
    auto compiledDrops = ShopSheet::drop().ToArray();
    // Three kinds of damage: a table cut from 14 rows to 3, one changed field and an emptied
    // table. A refresh has to replace the whole array to repair them all.
    ItemSheet::driverInfo().ToArray().resize(3);
    ShopSheet::bundle().ToArray()[5].desc = "stale";
    ShopSheet::drop().ToArray().clear();

    // The three refreshes overlap, since no frame is run between the calls.
    ItemSheet::Reload("items", 5, Record());
    ShopSheet::Reload("shop", 5, Record());
    VersionSheet::Reload("version", 5, Record());
    EXPECT_TRUE(calls.empty());  // never inside the call
    ASSERT_TRUE(WaitForCalls(3));
    world.RunFrames(3);
    // The order in which the groups finish is not fixed, so the results are sorted before they are
    // compared.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{{"items", 1}, {"shop", 1}, {"version", 1}}));
    EXPECT_EQ(ItemSheet::driverInfo().ToArray(), compiledDrivers);
    EXPECT_EQ(ShopSheet::bundle().ToArray(), compiledBundles);
    EXPECT_EQ(ShopSheet::drop().ToArray(), compiledDrops);
    // The request asked for the script form; the temporary objects are gone.
    auto received = server.Received();
    // Five item tables, two shop tables and the version table make eight requests.
    ASSERT_EQ(received.size(), 8u);
    EXPECT_TRUE(received[0].target.ends_with("/public/basic?alt=json-in-script"));
    for (const char* name : {"driverInfo", "bundle", "drop", "version"})
        EXPECT_EQ(world.Find(name), nullptr) << name;
}

TEST_F(SheetRefreshTest, EveryFeedFailureEndsWithItsCodeAndKeepsTheRows) {
    FixtureServer closed;
    ASSERT_TRUE(closed.Start());
    std::string closedHost = closed.BaseUrl();
    closed.Stop();

    // The body is a complete feed, so the delay is the one thing that can make this case fail.
    FixtureReply slow = TextReply(200, TableTest::FeedFromTsv("drop"));
    // Ten seconds is far beyond the 0.3 second limit plus the 1 second grace used below, so the
    // wait ends with -1 before the reply is sent.
    slow.delayMs = 10000;
    struct Case {
        const char* what;
        FixtureReply reply;
        // When set, the request goes to the closed address and the routed reply plays no part.
        bool refused;
        int expected;
    };
    const Case cases[] = {
        {"404", TextReply(404, "not found"), false, -2},
        {"500", TextReply(500, "oops"), false, -2},
        {"empty answer", TextReply(200, ""), false, -2},
        {"slow", slow, false, -1},
        {"not a feed", TextReply(200, "<html>sign in</html>"), false, -2},
        {"cut short", TextReply(200, TableTest::FeedFromTsv("drop").substr(0, 500)), false, -2},
        {"feed without cells", TextReply(200, "cb({\"feed\":{}});"), false, -2},
        {"no server", TextReply(200, ""), true, -2},
    };
    auto& t = ShopSheet::drop();
    // The marker makes the rows differ from the compiled ones, so falling back to compiled data
    // would be noticed as well.
    t.ToArray()[7].name = "kept";
    auto before = t.ToArray();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Route(FeedPath(t), c.reply);
        SheetSettings::Current().feedHost = c.refused ? closedHost : server.BaseUrl();
        calls.clear();
        t.Reload("drop", 0.3f, Record());
        ASSERT_TRUE(WaitForCalls(1));
        // Gives a second callback or a late change of the rows time to appear before the checks.
        world.RunFrames(5);
        EXPECT_EQ(calls, (Calls{{"drop", c.expected}}));
        EXPECT_EQ(t.ToArray(), before);
        EXPECT_EQ(world.Find("drop"), nullptr);
    }
}

TEST_F(SheetRefreshTest, GroupWithOneFailingTableReportsTheLowestCodeOnce) {
    Serve(ShopSheet::bundle(), "bundle");
    server.Route(FeedPath(ShopSheet::drop()), TextReply(500, ""));
    ShopSheet::bundle().ToArray()[1].desc = "stale";
    ShopSheet::drop().ToArray()[1].name = "kept";
    ShopSheet::Reload("shop", 5, Record());
    ASSERT_TRUE(WaitForCalls(1));
    world.RunFrames(5);
    // The group reports once for both tables: bundle ends with 1, drop with -2, and the lower code
    // is passed on.
    EXPECT_EQ(calls, (Calls{{"shop", -2}}));
    // The table that succeeded keeps its new rows although the group failed; a group refresh is
    // not undone as a whole.
    EXPECT_EQ(ShopSheet::bundle().Item(1).desc, "");
    EXPECT_EQ(ShopSheet::drop().Item(1).name, "kept");
}

TEST_F(SheetRefreshTest, IdsThatAreNotPlainIdsNeverReachTheUrl) {
    auto& t = ItemSheet::ballInfo();
    for (const char* bad :
         {"../../admin", "doc?x=1", "doc#f", "doc/od6", "", "a b", "doc%2F..", "http://evil"}) {
        SCOPED_TRACE(bad);
        // Only the document id is spoiled here; the worksheet id keeps its valid value, so the
        // refusal can be traced to this field.
        t.spreadsheetId = bad;
        calls.clear();
        t.Reload("ball", 1, Record());
        // Even a refusal that needs no network is reported later, so a caller can rely on Reload
        // returning before its callback runs.
        EXPECT_TRUE(calls.empty());
        ASSERT_TRUE(WaitForCalls(1));
        EXPECT_EQ(calls, (Calls{{"ball", -2}}));
    }
    // Letters, digits, underscore and hyphen are accepted, so the result now depends on the
    // worksheet id alone.
    t.spreadsheetId = "good_id-1";
    t.gId = "../x";
    calls.clear();
    t.Reload("ball", 1, Record());
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(calls, (Calls{{"ball", -2}}));
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(SheetRefreshTest, LoaderObjectCarriesTheTableAndAMissingAnswerTimesOut) {
    auto fake = std::make_shared<Services::FakeHttpClient>();
    // The client keeps its answers back, so the loader object stays in the world and the table has
    // to give up by itself.
    fake->Hold(true);
    SheetSettings::Current().http = fake;
    SheetSettings::Current().answerGraceSeconds = 0.05f;
    ShopSheet::drop().Reload("drop", 0.05f, Record());
    Engine::GameObject* object = world.Find("drop");
    ASSERT_NE(object, nullptr);
    auto* loader = object->GetComponent<ShopSheet_Loader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->label, "drop");
    // idx is the table's position within its group: bundle is 0 and drop is 1.
    EXPECT_EQ(loader->idx, 1);
    ASSERT_EQ(fake->RequestCount(), 1u);
    EXPECT_EQ(fake->Requests()[0].url,
              server.BaseUrl() + FeedPath(ShopSheet::drop()) + "?alt=json-in-script");
    // The client gets the plain limit; the grace period is not added to the request.
    EXPECT_FLOAT_EQ(fake->Requests()[0].timeoutSeconds, 0.05f);

    ASSERT_TRUE(WaitForCalls(1, 5));
    EXPECT_EQ(calls, (Calls{{"drop", -1}}));
    // An answer arriving after the give-up changes nothing.
    fake->ReleaseHeld();
    world.RunFrames(5);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SheetRefreshTest, RefreshOverTlsChecksTheServer) {
    // The process id keeps test runs that are active at the same time out of each other's folder.
    std::string folder = (std::filesystem::temp_directory_path() /
                          ("golf-table-certs-" + std::to_string(::getpid())))
                             .string();
    TestCertificates certs = TestCertificates::Create(folder);
    ASSERT_TRUE(certs.Valid());
    FixtureServer tls(certs.serverCert, certs.serverKey);
    ASSERT_TRUE(tls.Start());
    auto& t = ItemSheet::currencyInfo();
    tls.Route(FeedPath(t), TextReply(200, TableTest::FeedFromTsv("currencyInfo")));
    SheetSettings::Current().feedHost = tls.BaseUrl();

    // This has to come first, while the certificate authority is not yet configured: the same
    // server and route must be rejected now and accepted afterwards.
    t.Reload("untrusted", 5, Record());
    ASSERT_TRUE(WaitForCalls(1));
    // The HTTP client already exists at this point, so the setting has to take effect for
    // refreshes that start later.
    SheetSettings::Current().caFile = certs.caFile;
    t.Reload("trusted", 5, Record());
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(calls, (Calls{{"untrusted", -2}, {"trusted", 1}}));
    tls.Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
