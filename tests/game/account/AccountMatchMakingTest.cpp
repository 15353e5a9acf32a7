#include <set>
#include <string>

#include "game/account/AccountMatchMaking.h"
#include "game/account/AccountNetworkConnection.h"
#include "game/core/ContentRoot.h"
#include "services/backend/TitleContent.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/account/ConnectionProbe.h"

namespace AccountTest {
namespace {

// The connection manager of a signed-in device, reading the account through its bridges.
class AccountMatchMakingTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
        ConnectionProbe::Create(*world);
        AccountMatchMaking::Install(*world);
        AccountNetworkConnection::Install(*world);
    }
    ConnectionProbe::Figures Net() { return ConnectionProbe::Read(*world); }
};

TEST_P(AccountMatchMakingTest, TheTitleDataSetsTheSearchFigures) {
    Connect();
    service->Content().SetTitleData("CommonData",
                                    R"({"aiMatchCount":2,"matchSearchIntervalTime":1.5})");
    player->LoadPlayfabUserData();
    ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
    EXPECT_EQ(Net().aiMatchCount, 2);
    EXPECT_FLOAT_EQ(Net().matchSearchIntervalTime, 1.5f);
    EXPECT_EQ(Net().matchJoinedWaitTime, 8.f);  // no title data changes it
}

TEST_P(AccountMatchMakingTest, TheSearchReadsTheAccountAndWaitsForTheMaintenanceCheck) {
    Connect();
    player->playerInfoData.score = 1234;
    player->playerInfoData.name = "Mia";
    player->Coin = 300;
    player->MatchVersion = "3";
    ContentRoot::Set(*world, SourceContent());  // the map rows of the content's table
    player->LoadMapUIDatas();
    MatchMakingAccount& account = MatchMakingAccount::Of(*world);
    EXPECT_EQ(account.GetScore(), 1234);
    EXPECT_EQ(account.GetCoin(), 300);
    EXPECT_EQ(account.MatchVersion(), "3");
    // The 1-vs-1 rows with their entry rules, for the map a search may enter.
    const auto rows = account.MapUIDatas();
    ASSERT_EQ(rows.size(), player->mapUIDatas.size());
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[2].enterTeeName, player->mapUIDatas[2].enterTeeName);
    EXPECT_EQ(rows[2].enterSceneName, player->mapUIDatas[2].enterSceneName);
    EXPECT_EQ(rows[2].entryfee, player->mapUIDatas[2].entryfee);
    EXPECT_EQ(rows[2].entryrestrictionspoint, player->mapUIDatas[2].entryrestrictionspoint);
    // Nothing runs yet: a friend's invitation may be taken.
    EXPECT_TRUE(AccountConnection::Of(*world).IsNetworkIdle());

    // Under maintenance the search does not start; the account shows its notice.
    service->Content().SetTitleData("Maintanence", "true");
    service->Content().SetTitleData("MaintanenceSkip", "");
    ConnectionProbe::StartQuickMatch(*world);
    ASSERT_TRUE(Step([&] { return !screens.notices.empty(); }));
    StepSeconds(1.f);
    EXPECT_EQ(Net().eloScore, 1234);
    EXPECT_EQ(Net().matchVersion, "3");
    EXPECT_FALSE(Net().searching);
}

// The map a quick or all-in search draws is one the back-end keeps a fee and a reward
// for, as the account's own draw: never the open practice range, whatever the index.
TEST_P(AccountMatchMakingTest, TheSearchDrawsOnlyMapsWithAnEntryRule) {
    Connect();
    ContentRoot::Set(*world, SourceContent());
    player->LoadMapUIDatas();
    MatchMakingAccount& account = MatchMakingAccount::Of(*world);
    std::set<std::string> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.insert(account.GetEnterTeeName(100, 300, [i](int n) { return i % n; }));
    EXPECT_EQ(drawn, (std::set<std::string>{"PalmPoint", "Discovery"}));
    EXPECT_EQ(account.GetEnterTeeName(0, 0, [](int n) { return n - 1; }), "");
}

TEST_P(AccountMatchMakingTest, AFirstStartReachesTheTutorial) {
    AccountConnection::Of(*world).StartTutorial();
    EXPECT_EQ(Net().gameType, "Tutorial");
    EXPECT_EQ(Net().mapName, "EasyWarmUp");
}

INSTANTIATE_TEST_SUITE_P(Paths, AccountMatchMakingTest, testing::Values(Path::InProcess),
                         [](const auto& info) { return PathName(info); });

}  // namespace
}  // namespace AccountTest
