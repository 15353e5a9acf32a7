// The match side of the account against the back-end stand-in: the money and figures of
// a game, presence, sync data and the distance leaderboard, as the mirror shows them and
// as the server keeps them.
#include "game/core/ContentRoot.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchAccount.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "tests/common/SourceTree.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

const char* const kMap = "PalmPoint";  // fee 100, reward 200 in the server's map table

class MatchEconomyClientTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        device->versionCode = 100;
    }
    void SignIn() {
        Connect();
        player->SetPlayfabID(connection->client->PlayerId());
    }
    void LoadAccount() {
        SignIn();
        player->loginType = ELoginType::Guest;
        player->LoadPlayfabUserData();
        ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
        ASSERT_TRUE(Step([&] { return player->playerState == EPlayerState::Idle; }));
        // A new account's tutorial gift changes the balance once it is in.
        ASSERT_TRUE(Step([&] { return !player->IsTutorialBox(); }));
        StepSeconds(0.5f);
    }
    // What the server holds, read back through the client.
    std::map<std::string, int> ServerStats() {
        std::map<std::string, int> out;
        bool done = false;
        connection->client->GetPlayerStatistics(
            {"grade", "win", "lose", "winningStreak"},
            [&](const std::vector<Services::StatisticValue>& v) {
                for (const auto& s : v) out[s.statisticName] = s.value;
                done = true;
            },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        EXPECT_TRUE(Step([&] { return done; }));
        return out;
    }
    int ServerCoins() {
        int coins = -1;
        connection->client->GetUserVirtualCurrency(
            [&](const std::map<std::string, int>& v) { coins = v.at("GC"); },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        EXPECT_TRUE(Step([&] { return coins >= 0; }));
        return coins;
    }
    // Steps until the server has refused one more distance report.
    bool Refused() {
        const size_t before = world->log.Count("Update Distance Recorder Error : ");
        return Step([&] { return world->log.Count("Update Distance Recorder Error : ") > before; },
                    2.f);
    }
    PlayerData::RewardResult Claim(bool win, const char* map = kMap) {
        std::optional<PlayerData::RewardResult> result;
        player->GetReward(win, map, false, [&](const auto& r) { result = r; });
        Step([&] { return result.has_value(); }, 2.f);
        return result.value_or(PlayerData::RewardResult{{"none", -1}});
    }
};

TEST_P(MatchEconomyClientTest, AWonGameIsPaidClaimedOnceAndChangesTheServersFigures) {
    LoadAccount();
    bool reported = false;
    player->UpdateOtherPlayerInfo("", 100, kMap, false, [&] { reported = true; });
    ASSERT_TRUE(Step([&] { return reported; }));
    const int coins = player->Coin;
    ASSERT_EQ(ServerCoins(), coins);

    player->OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins - 100; }));
    EXPECT_EQ(screens.shownCoin, coins - 100);
    EXPECT_EQ(player->playerInfoData.loseCount, 1);  // lost until the reward says otherwise
    EXPECT_EQ(player->playerInfoData.winningStreakCount, 0);

    const auto reward = Claim(true);
    EXPECT_EQ(reward, (PlayerData::RewardResult{{"coin", 200}, {"score", 42}, {"otherScore", 62}}));
    EXPECT_EQ(player->Coin, coins + 100);
    EXPECT_EQ(player->playerInfoData.score, 42);
    EXPECT_EQ(screens.shownScore, 42);
    EXPECT_EQ(player->playerInfoData.winCount, 1);
    EXPECT_EQ(player->playerInfoData.loseCount, 0);
    EXPECT_EQ(player->playerInfoData.winningStreakCount, 1);
    // The won game put a box of the map's kind into the first slot.
    EXPECT_EQ(player->listRewardBox[0], "unlock");
    EXPECT_EQ(player->listRewardBoxType[0], 1);
    EXPECT_EQ(ServerStats(), (std::map<std::string, int>{
                                 {"grade", 42}, {"win", 1}, {"lose", 0}, {"winningStreak", 1}}));
    EXPECT_EQ(ServerCoins(), coins + 100);

    // The same claim again (a watchdog's resend): the same answer, nothing granted twice,
    // and the mirror adds nothing twice either.
    EXPECT_EQ(Claim(true), reward);
    EXPECT_EQ(ServerCoins(), coins + 100);
    EXPECT_EQ(ServerStats()["win"], 1);
    EXPECT_EQ(player->Coin, coins + 100);
    EXPECT_EQ(screens.shownCoin, coins + 100);
    EXPECT_EQ(player->playerInfoData.winningStreakCount, 1);

    // The next paid game's reply is applied again.
    player->OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins; }));
    EXPECT_EQ(Claim(true)["coin"], 200);
    EXPECT_EQ(player->Coin, coins + 200);
    EXPECT_EQ(ServerCoins(), coins + 200);
}

TEST_P(MatchEconomyClientTest, ADrawGivesTheFeeBackAndAnUnpaidClaimIsRefused) {
    LoadAccount();
    const int coins = player->Coin;
    player->OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins - 100; }));
    player->OnReturnEntryFee(kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins; }));
    EXPECT_EQ(ServerCoins(), coins);
    EXPECT_EQ(ServerStats()["lose"], 0);  // a draw is no loss

    // No fee was paid for this map, a paid one on the game's map table: refused, the popup
    // says so in the game's text and leads back to the main scene, and the mode's
    // callback never runs.
    ContentRoot::Set(*world, SourceContent());
    player->LoadMapUIDatas();
    EXPECT_EQ(Claim(true, "Discovery"), (PlayerData::RewardResult{{"none", -1}}));
    EXPECT_TRUE(world->log.Contains("Get Reward Error : "));
    ASSERT_EQ(screens.errorPopups.size(), 1u);
    EXPECT_EQ(screens.errorPopups[0].message, "popup:MATCH_REWARD_REFUSED");
    EXPECT_FALSE(screens.errorPopups[0].showRefuse);
    EXPECT_TRUE(screens.errorPopups[0].onConfirm);
    EXPECT_EQ(player->Coin, coins);
    EXPECT_EQ(ServerCoins(), coins);
    // The returned game cannot be claimed afterwards either.
    EXPECT_EQ(Claim(true), (PlayerData::RewardResult{{"none", -1}}));
    EXPECT_EQ(ServerCoins(), coins);
}

TEST_P(MatchEconomyClientTest, TheAllInStakeIsTheSmallerBalanceOfBoth) {
    LoadAccount();
    // A second account with the starting balance; this one has its tutorial gift and a won
    // game more.
    auto other = std::make_shared<Services::BackendClient>(
        std::make_shared<Services::LocalBackendTransport>(service),
        [this](std::function<void()> fn) { world->dispatcher.Post(std::move(fn)); });
    std::string otherId;
    other->LoginWithDeviceId(
        "other-device", true, {}, [&](const Services::LoginResult& r) { otherId = r.playerId; },
        [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    ASSERT_TRUE(Step([&] { return !otherId.empty(); }));
    int otherCoins = -1;
    other->GetUserVirtualCurrency(
        [&](const std::map<std::string, int>& v) { otherCoins = v.at("GC"); },
        [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    ASSERT_TRUE(Step([&] { return otherCoins >= 0; }));
    const int start = player->Coin;
    player->OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == start - 100; }));
    Claim(true);
    ASSERT_EQ(player->Coin, start + 100);

    auto* setting = Vantor::GameSetting::Instance();
    setting->SetEntryFee(0);
    bool reported = false;
    player->UpdateOtherPlayerInfo(otherId, 0, "All In", true, [&] { reported = true; });
    ASSERT_TRUE(Step([&] { return reported; }));
    // "All In" is no map of the server's table: refused, and no stake is taken.
    EXPECT_EQ(setting->entryFee, 0);
    reported = false;
    player->UpdateOtherPlayerInfo(otherId, 0, kMap, true, [&] { reported = true; });
    ASSERT_TRUE(Step([&] { return reported; }));
    const int stake = std::min(start + 100, otherCoins);
    ASSERT_LT(otherCoins, start + 100);  // the balances differ: the smaller one is staked
    EXPECT_EQ(setting->entryFee, stake);
    player->OnPayToEntryFee(otherId, kMap, true);
    ASSERT_TRUE(Step([&] { return player->Coin == start + 100 - stake; }));
    EXPECT_EQ(ServerCoins(), start + 100 - stake);
}

TEST_P(MatchEconomyClientTest, DistancesKeepTheirMaximaAndAnImplausibleOneIsRefused) {
    LoadAccount();
    // Outside a paid game nothing counts.
    player->UpdateDistanceLeaderboard(ERuleType::AddOn, 250.f, 250.f);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(player->playerInfoData.bestLongHitDist, 0);

    const int coins = player->Coin;
    player->OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins - 100; }));
    player->UpdateDistanceLeaderboard(ERuleType::AddOn, 301.5f, 301.5f);
    ASSERT_TRUE(Step([&] { return player->playerInfoData.bestLongHitDist == 301; }));
    EXPECT_EQ(player->playerInfoData.bestAddonDist, 301);
    player->UpdateDistanceLeaderboard(ERuleType::AddOn, 280.f, 581.f);
    ASSERT_TRUE(Step([&] { return player->playerInfoData.bestAddonDist == 581; }));
    EXPECT_EQ(player->playerInfoData.bestLongHitDist, 301);  // the best stays the best

    player->UpdateDistanceLeaderboard(ERuleType::LongHit, 5000.f, 5000.f);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(player->playerInfoData.bestLongHitDist, 301);
    EXPECT_EQ(player->playerInfoData.bestAddonDist, 581);

    // A test build sends nothing.
    player->MatchVersion = "Test";
    const int sent = player->SendCount("UpdateDistanceLeaderboard");
    player->UpdateDistanceLeaderboard(ERuleType::LongHit, 300.f, 300.f);
    EXPECT_EQ(player->SendCount("UpdateDistanceLeaderboard"), sent);
}

TEST_P(MatchEconomyClientTest, PresenceAndSyncDataGoThroughTheServer) {
    SignIn();
    // Not signed in: nothing is published or kept.
    player->UpdatePlayerState(EPlayerState::PlayGame, {});
    EXPECT_EQ(player->playerState, EPlayerState::None);
    EXPECT_EQ(player->SendCount("UpdatePlayerState"), 0);

    player->loginType = ELoginType::Guest;
    bool published = false;
    player->UpdatePlayerState(EPlayerState::Pause, [&] { published = true; });
    ASSERT_TRUE(Step([&] { return published; }));
    EXPECT_EQ(player->playerState, EPlayerState::Pause);
    std::optional<std::string> state;
    player->GetPlayerState(player->PlayfabID(), [&](const std::string& s) { state = s; });
    ASSERT_TRUE(Step([&] { return state.has_value(); }));
    EXPECT_EQ(*state, "Pause");
    // Nobody by that id: no state.
    state.reset();
    player->GetPlayerState("no-such-player", [&](const std::string& s) { state = s; });
    ASSERT_TRUE(Step([&] { return state.has_value(); }));
    EXPECT_EQ(*state, "");
    // Back to back: one update at a time, the newest goes next, every caller hears, and the
    // server keeps the last.
    const int sendsBefore = player->SendCount("UpdatePlayerState");
    int told = 0;
    player->UpdatePlayerState(EPlayerState::PlayGame, [&] { ++told; });
    player->UpdatePlayerState(EPlayerState::GameResult, [&] { ++told; });
    player->UpdatePlayerState(EPlayerState::Idle, [&] { ++told; });
    ASSERT_TRUE(Step([&] { return told == 3; }));
    EXPECT_EQ(player->SendCount("UpdatePlayerState") - sendsBefore, 2);
    state.reset();
    player->GetPlayerState(player->PlayfabID(), [&](const std::string& s) { state = s; });
    ASSERT_TRUE(Step([&] { return state.has_value(); }));
    EXPECT_EQ(*state, "Idle");

    bool stored = false;
    player->UpdateSyncData(R"({"keys":["turn","wind"],"values":["3","-1,0,2"]})",
                           [&] { stored = true; });
    ASSERT_TRUE(Step([&] { return stored; }));
    std::optional<PlayerData::SyncData> read;
    player->GetSyncData(player->PlayfabID(), [&](const PlayerData::SyncData& d) { read = d; });
    ASSERT_TRUE(Step([&] { return read.has_value(); }));
    EXPECT_EQ(*read, (PlayerData::SyncData{{"turn", "3"}, {"wind", "-1,0,2"}}));
}

TEST_P(MatchEconomyClientTest, TheMatchReachesTheAccountThroughItsInterface) {
    LoadAccount();
    MatchAccount& account = MatchAccount::Of(*world);
    account.UpdatePlayerState("GameResult");
    EXPECT_EQ(player->playerState, EPlayerState::GameResult);
    // Published (after the load's own presence, which may still be on its way).
    ASSERT_TRUE(Step([&] { return !player->presenceSending; }));
    std::vector<std::string> states;
    account.GetPlayerState(player->PlayfabID(), [&](const std::string& s) { states.push_back(s); });
    account.GetPlayerState("no-such-player", [&](const std::string& s) { states.push_back(s); });
    ASSERT_TRUE(Step([&] { return player->SendCount("GetPlayerState") == 2 && !states.empty(); }));
    StepSeconds(0.5f);
    EXPECT_EQ(states, std::vector<std::string>{"GameResult"});  // an unknown one is not told

    const int coins = player->Coin;
    account.OnPayToEntryFee("", kMap, false);
    ASSERT_TRUE(Step([&] { return player->Coin == coins - 100; }));
    account.UpdateDistanceLeaderboard(ERuleType::LongHit, 290.f, 290.f);
    ASSERT_TRUE(Step([&] { return player->playerInfoData.bestLongHitDist == 290; }));
    std::optional<std::map<std::string, int>> reward;
    account.GetReward(false, kMap, false, [&](const auto& r) { reward = r; });
    ASSERT_TRUE(Step([&] { return reward.has_value(); }));
    EXPECT_EQ(reward->at("coin"), 0);
    EXPECT_EQ(player->Coin, coins - 100);
}

INSTANTIATE_TEST_SUITE_P(Paths, MatchEconomyClientTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace AccountTest
