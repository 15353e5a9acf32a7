#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/backend/LeaderboardFunctions.h"
#include "tests/services/backend/CloudFunctionFixture.h"

namespace BackendTest {
namespace {

using nlohmann::json;

// PalmPoint in the seeded map table: fee 100, reward 200, open to every rating.
const char* const kMap = "PalmPoint";

class MatchEconomyTest : public CloudFunctionFixture {
protected:
    json Game(bool allIn = false) { return json{{"MapName", kMap}, {"IsAllIn", allIn}}; }
    json Claim(bool win, bool allIn = false) {
        return json{{"Win", win}, {"MapName", kMap}, {"IsAllIn", allIn}, {"catalogversion", "v1"}};
    }
    void Opponent(BackendClient& c, const std::string& otherId, int otherScore, bool allIn) {
        Call(c, "UpdateOtherPlayInfo",
             json{{"OtherPlayFabId", otherId},
                  {"OtherPlayerScore", otherScore},
                  {"MapName", kMap},
                  {"IsAllIn", allIn}});
    }
};

TEST_P(MatchEconomyTest, AWonGameIsPaidForClaimedOnceAndMovesTheFigures) {
    StartService();
    BackendClient& c = SignedInClient("device-winner");
    Call(c, "SetRewardBoxInfo", json::object());
    Opponent(c, "", 100, false);
    const int coins = Balances(c)["GC"];

    json fee = Call(c, "PayToEntryFee_0422", Game());
    EXPECT_EQ(fee["coin"], "-100");
    EXPECT_EQ(fee["lose"], "1");  // counted lost until claimed
    EXPECT_EQ(Balances(c)["GC"], coins - 100);
    // The device's retry of the same payment charges nothing more.
    EXPECT_EQ(Call(c, "PayToEntryFee_0422", Game()), fee);
    EXPECT_EQ(Balances(c)["GC"], coins - 100);

    json reward = Call(c, "GetReward_0617", Claim(true));
    EXPECT_EQ(reward["result"], "ok");
    EXPECT_EQ(reward["coin"], "200");
    EXPECT_EQ(reward["score"], "42");       // 0 beats 100: step |100/12 + 33| = 41, made even
    EXPECT_EQ(reward["otherScore"], "62");  // 100 loses to 0: step |-100/12 - 30| = 38
    EXPECT_EQ(reward["win"], "1");
    EXPECT_EQ(reward["lose"], "0");
    EXPECT_EQ(reward["winningStreak"], "1");
    EXPECT_EQ(reward["action"], "Add");
    EXPECT_EQ(reward["userData"]["Data"]["RewardBox-1"]["Value"], "unlock");
    EXPECT_EQ(reward["userDataBoxType"]["Data"]["RewardBox-1-Type"]["Value"], "1");
    EXPECT_EQ(Balances(c)["GC"], coins + 100);

    // A replayed claim, even one that turned into a win claim, answers the
    // same and grants nothing twice.
    EXPECT_EQ(Call(c, "GetReward_0617", Claim(true)), reward);
    EXPECT_EQ(Balances(c)["GC"], coins + 100);
    auto stats = Statistics(c);
    EXPECT_EQ(stats["grade"], 42);
    EXPECT_EQ(stats["win"], 1);
    EXPECT_EQ(stats["lose"], 0);
    EXPECT_EQ(stats["winningStreak"], 1);

    // Long after, the same claim is refused.
    now += std::chrono::hours(1);
    EXPECT_NE(Refusal(c, "GetReward_0617", Claim(true)), "");
    EXPECT_EQ(Balances(c)["GC"], coins + 100);

    // The next game keeps the streak going on a win, breaks it on a loss.
    Call(c, "PayToEntryFee_0422", Game());
    EXPECT_EQ(Call(c, "GetReward_0617", Claim(true))["winningStreak"], "2");
    now += std::chrono::hours(1);
    json paid = Call(c, "PayToEntryFee_0422", Game());
    EXPECT_EQ(paid["prevWinningStreak"], "2");
    json lost = Call(c, "GetReward_0617", Claim(false));
    EXPECT_EQ(lost["coin"], "0");
    EXPECT_EQ(lost["winningStreak"], "0");
    EXPECT_EQ(lost["lose"], "1");
}

TEST_P(MatchEconomyTest, ClaimsAndReturnsNeedTheGameThatWasPaidFor) {
    StartService();
    BackendClient& c = SignedInClient("device-claims");
    const auto before = Balances(c);
    struct Case {
        const char* function;
        json args;
    } refused[] = {
        {"GetReward_0617", Claim(true)},  // no fee paid at all
        {"ReturnEntryFee", Game()},       // nothing to return
        {"PayToEntryFee_0422", json{{"MapName", "NoSuchMap"}, {"IsAllIn", false}}},
        {"PayToEntryFee_0422", json{{"MapName", "SunsetBay"}, {"IsAllIn", false}}},  // rating 1000
        {"PayToEntryFee_0422", Game(true)},                               // no all-in stake agreed
        {"GetReward_0617", json{{"MapName", kMap}, {"IsAllIn", false}}},  // no Win
    };
    for (const auto& k : refused) EXPECT_NE(Refusal(c, k.function, k.args), "") << k.args;
    EXPECT_EQ(Balances(c), before);
    EXPECT_TRUE(Statistics(c).empty());

    // A claim for another map than the one paid for is refused too.
    Call(c, "PayToEntryFee_0422", Game());
    EXPECT_NE(Refusal(c, "GetReward_0617",
                      json{{"Win", true}, {"MapName", "Discovery"}, {"IsAllIn", false}}),
              "");
    // Once won, the fee does not come back.
    Call(c, "GetReward_0617", Claim(true));
    EXPECT_NE(Refusal(c, "ReturnEntryFee", Game()), "");

    // A game left without a claim counts as lost when the next one is paid for.
    now += std::chrono::hours(1);
    Call(c, "PayToEntryFee_0422", Game());
    const int rating = Statistics(c)["grade"];
    now += std::chrono::hours(1);
    json next = Call(c, "PayToEntryFee_0422", Game());
    EXPECT_LT(std::stoi(next["score"].get<std::string>()), rating);
    EXPECT_EQ(next["lose"], "2");
}

TEST_P(MatchEconomyTest, ADrawGivesTheFeeBackAndLeavesTheFigures) {
    StartService();
    BackendClient& c = SignedInClient("device-draw");
    const int coins = Balances(c)["GC"];
    Call(c, "PayToEntryFee_0422", Game());
    // The game reports a draw as not won, then the result screen asks for the fee.
    Call(c, "GetReward_0617", Claim(false));
    json back = Call(c, "ReturnEntryFee", Game());
    EXPECT_EQ(back["coin"], "100");
    EXPECT_EQ(back["score"], "0");
    EXPECT_EQ(Call(c, "ReturnEntryFee", Game()), back);  // a retry returns nothing more
    EXPECT_EQ(Balances(c)["GC"], coins);
    auto stats = Statistics(c);
    EXPECT_EQ(stats["lose"], 0);
    EXPECT_EQ(stats["grade"], 0);
    EXPECT_NE(Refusal(c, "GetReward_0617", Claim(true)), "");
}

TEST_P(MatchEconomyTest, ThePracticeRangeIsPlayedForNothing) {
    StartService();
    BackendClient& c = SignedInClient("device-practice");
    Call(c, "SetRewardBoxInfo", json::object());
    const json game{{"MapName", "PracticeRange"}, {"IsAllIn", false}};
    Call(c, "UpdateOtherPlayInfo", json{{"OtherPlayFabId", ""},
                                         {"OtherPlayerScore", 0},
                                         {"MapName", "PracticeRange"},
                                         {"IsAllIn", false}});
    const int coins = Balances(c)["GC"];
    json fee = Call(c, "PayToEntryFee_0422", game);
    EXPECT_EQ(fee["coin"], "0");
    json reward = Call(c, "GetReward_0617", json{{"Win", true},
                                                 {"MapName", "PracticeRange"},
                                                 {"IsAllIn", false},
                                                 {"catalogversion", "v1"}});
    EXPECT_EQ(reward["result"], "ok");
    EXPECT_EQ(reward["coin"], "0");
    EXPECT_FALSE(reward.contains("action"));  // no reward box for a practice game
    EXPECT_EQ(Balances(c)["GC"], coins);
}

TEST_P(MatchEconomyTest, TheAllInStakeIsTheSmallerBalance) {
    StartService();
    service->Content().SetInitialBalance("GC", 700);
    BackendClient& poor = SignedInClient("device-poor");
    service->Content().SetInitialBalance("GC", 5000);
    BackendClient& rich = SignedInClient("device-rich");
    json stake = Call(rich, "UpdateOtherPlayInfo",
                      json{{"OtherPlayFabId", poor.PlayerId()},
                           {"OtherPlayerScore", 0},
                           {"MapName", kMap},
                           {"IsAllIn", true}});
    EXPECT_EQ(stake["coin"], "700");
    EXPECT_EQ(Call(poor, "UpdateOtherPlayInfo",
                   json{{"OtherPlayFabId", rich.PlayerId()},
                        {"OtherPlayerScore", 0},
                        {"MapName", kMap},
                        {"IsAllIn", true}})["coin"],
              "700");
    EXPECT_EQ(Call(rich, "PayToEntryFee_0422", Game(true))["coin"], "-700");
    Call(poor, "PayToEntryFee_0422", Game(true));
    EXPECT_EQ(Balances(rich)["GC"], 4300);
    EXPECT_EQ(Balances(poor)["GC"], 0);
    EXPECT_EQ(Call(rich, "GetReward_0617", Claim(true, true))["coin"], "1400");
    EXPECT_EQ(Balances(rich)["GC"], 5700);
    // The same game claimed as won by both: the second claim counts as lost.
    json second = Call(poor, "GetReward_0617", Claim(true, true));
    EXPECT_EQ(second["coin"], "0");
    EXPECT_EQ(second["win"], "0");
    EXPECT_EQ(Balances(poor)["GC"], 0);
    // Outside all-in the reply names no stake.
    EXPECT_EQ(Call(rich, "UpdateOtherPlayInfo",
                   json{{"OtherPlayFabId", poor.PlayerId()},
                        {"OtherPlayerScore", 0},
                        {"MapName", kMap},
                        {"IsAllIn", false}})["coin"],
              "0");
}

TEST_P(MatchEconomyTest, BetweenTwoAccountsTheFirstClaimOfAGameStands) {
    StartService();
    service->Content().SetInitialBalance("GC", 1000);
    int pair = 0;
    struct Players {
        BackendClient& one;
        BackendClient& two;
    };
    auto meet = [&](bool allIn) {
        ++pair;
        Players p{SignedInClient("device-claim-one-" + std::to_string(pair)),
                  SignedInClient("device-claim-two-" + std::to_string(pair))};
        Opponent(p.one, p.two.PlayerId(), 0, allIn);
        Opponent(p.two, p.one.PlayerId(), 0, allIn);
        Call(p.one, "PayToEntryFee_0422", Game(allIn));
        Call(p.two, "PayToEntryFee_0422", Game(allIn));
        return p;
    };
    // A real draw: both report it not won and both fees come back.
    {
        Players p = meet(false);
        for (BackendClient* c : {&p.one, &p.two}) {
            Call(*c, "GetReward_0617", Claim(false));
            Call(*c, "ReturnEntryFee", Game());
            EXPECT_EQ(Balances(*c)["GC"], 1000);
        }
    }
    for (bool allIn : {false, true}) {
        const int stake = allIn ? 1000 : 100;
        // Won by one: the other's device cannot call it a draw, before or after reporting it lost.
        {
            Players p = meet(allIn);
            ASSERT_EQ(Call(p.one, "GetReward_0617", Claim(true, allIn))["result"], "ok");
            EXPECT_NE(Refusal(p.two, "ReturnEntryFee", Game(allIn)), "") << allIn;
            Call(p.two, "GetReward_0617", Claim(false, allIn));
            EXPECT_NE(Refusal(p.two, "ReturnEntryFee", Game(allIn)), "") << allIn;
            EXPECT_EQ(Balances(p.two)["GC"], 1000 - stake) << allIn;
            EXPECT_EQ(Balances(p.one)["GC"], allIn ? 2000 : 1100) << allIn;
        }
        // Called a draw by one: the other's claim of a win counts as lost.
        {
            Players p = meet(allIn);
            Call(p.two, "GetReward_0617", Claim(false, allIn));
            Call(p.two, "ReturnEntryFee", Game(allIn));
            json late = Call(p.one, "GetReward_0617", Claim(true, allIn));
            EXPECT_EQ(late["coin"], "0") << allIn;
            EXPECT_EQ(late["win"], "0") << allIn;
            EXPECT_EQ(Balances(p.two)["GC"], 1000) << allIn;
            EXPECT_EQ(Balances(p.one)["GC"], 1000 - stake) << allIn;
        }
    }
}

TEST_P(MatchEconomyTest, TheDistanceBoardKeepsMaximaAndRefusesTheImplausible) {
    StartService();
    BackendClient& c = SignedInClient("device-distance");
    auto report = [&](const char* rule, double best, double total) {
        return json{{"Condition", rule}, {"BestDist", best}, {"TotalDist", total}};
    };
    // Outside a paid game nothing counts.
    EXPECT_NE(Refusal(c, "UpdateDistanceLeaderboard", report("AddOn", 300, 300)), "");
    Call(c, "PayToEntryFee_0422", Game());
    struct Case {
        const char* rule;
        double best, total;
        const char* bestAfter;
        const char* totalAfter;
    } cases[] = {{"AddOn", 310.7, 310.7, "310", "310"},
                 {"AddOn", 290, 600, "310", "600"},
                 {"LongHit", 420, 420, "420", "600"},
                 {"AddOn", 100, 150, "420", "600"},
                 {"None", 900, 900, "420", "600"}};
    for (const auto& k : cases) {
        json r = Call(c, "UpdateDistanceLeaderboard", report(k.rule, k.best, k.total));
        EXPECT_EQ(r["bestDistance"], k.bestAfter) << k.rule << " " << k.best;
        EXPECT_EQ(r["totalDistance"], k.totalAfter) << k.rule << " " << k.total;
    }
    json implausible[] = {report("LongHit", 1201, 1201), report("AddOn", 500, 4801),
                          report("AddOn", -1, 10), report("Sideways", 300, 300),
                          json{{"Condition", "AddOn"}, {"BestDist", "far"}, {"TotalDist", 1}}};
    for (const auto& args : implausible)
        EXPECT_NE(Refusal(c, "UpdateDistanceLeaderboard", args), "") << args;
    auto stats = Statistics(c);
    EXPECT_EQ(stats["best"], 420);
    EXPECT_EQ(stats["total"], 600);
}

TEST_P(MatchEconomyTest, AFriendsInvitationIsSeenOnceAndPresenceIsRead) {
    StartService();
    BackendClient& host = SignedInClient("device-host");
    BackendClient& guest = SignedInClient("device-guest");
    BackendClient& stranger = SignedInClient("device-stranger");
    ASSERT_TRUE(Run<std::string>([&](auto ok, auto err) {
                    host.UpdateDisplayName("Hosty", ok, err);
                }).Ok());
    ASSERT_TRUE(
        Run<Empty>([&](auto ok, auto err) { host.AddFriend(guest.PlayerId(), ok, err); }).Ok());
    const json invite{{"FriendId", guest.PlayerId()}, {"MatchData", "forged-Name"}};
    EXPECT_NE(Refusal(stranger, "SetFriendMatchedRequest", invite), "");  // not a friend
    EXPECT_EQ(Call(guest, "GetFriendMatchedInfo", json::object())["result"], "empty");

    Call(host, "UpdatePlayerState", json{{"State", "WaitMatch"}});
    Call(host, "SetFriendMatchedRequest", invite);
    // The text names the inviter as the server knows them.
    EXPECT_EQ(Call(guest, "GetFriendMatchedInfo", json::object())["result"],
              host.PlayerId() + "-Hosty");
    EXPECT_EQ(Call(guest, "GetFriendMatchedInfo", json::object())["result"], "empty");
    EXPECT_EQ(Call(guest, "GetPlayerState", json{{"PlayFabId", host.PlayerId()}})["state"],
              "WaitMatch");
    EXPECT_EQ(Call(host, "GetPlayerState", json{{"PlayFabId", stranger.PlayerId()}})["state"], "");
    EXPECT_NE(Refusal(host, "UpdatePlayerState", json{{"State", "Flying"}}), "");
    // What the server keeps for others to read is not the device's to write.
    for (const char* key : {"PlayerState", "Score", "BestLongHit"})
        EXPECT_EQ(Run<int64_t>([&](auto ok, auto err) {
                      host.UpdateUserData({{key, "9999"}}, DataPermission::Public, ok, err);
                  }).Code(),
                  BackendErrorCode::InvalidParams)
            << key;
    EXPECT_EQ(Call(guest, "GetPlayerState", json{{"PlayFabId", host.PlayerId()}})["state"],
              "WaitMatch");

    // An invitation nobody picked up in time names a match that is gone.
    Call(host, "SetFriendMatchedRequest", invite);
    now += std::chrono::minutes(5);
    EXPECT_EQ(Call(guest, "GetFriendMatchedInfo", json::object())["result"], "empty");
}

TEST_P(MatchEconomyTest, SyncDataAndCountryStayWithTheirPlayers) {
    StartService();
    BackendClient& a = SignedInClient("device-sync-a");
    BackendClient& b = SignedInClient("device-sync-b");
    BackendClient& other = SignedInClient("device-sync-c");
    Opponent(a, b.PlayerId(), 0, false);
    Call(a, "UpdateSyncData", json{{"SyncData", "{\"keys\":[\"turn\"],\"values\":[\"2\"]}"}});
    // Until b's device has named a as well, a's game is not b's.
    EXPECT_NE(Refusal(b, "GetSyncData", json{{"PlayFabId", a.PlayerId()}}), "");
    Opponent(b, a.PlayerId(), 0, false);
    EXPECT_EQ(Call(b, "GetSyncData", json{{"PlayFabId", a.PlayerId()}})["data"],
              "{\"keys\":[\"turn\"],\"values\":[\"2\"]}");
    EXPECT_NE(Refusal(other, "GetSyncData", json{{"PlayFabId", a.PlayerId()}}), "");
    // Naming a player as one's opponent does not open their game to a third.
    Opponent(other, a.PlayerId(), 0, false);
    EXPECT_NE(Refusal(other, "GetSyncData", json{{"PlayFabId", a.PlayerId()}}), "");
    EXPECT_FALSE(Call(a, "GetSyncData", json{{"PlayFabId", b.PlayerId()}}).contains("data"));
    // A new game: a names another opponent, and b's reading ends with it.
    now += std::chrono::seconds(1);
    Opponent(a, other.PlayerId(), 0, false);
    EXPECT_NE(Refusal(b, "GetSyncData", json{{"PlayFabId", a.PlayerId()}}), "");

    EXPECT_EQ(Call(a, "GetUserDataInfo_0617", json{{"countryName", "GB"}})["country"], "GB");
    EXPECT_EQ(Call(a, "GetUserDataInfo_0617", json{{"countryName", "US"}})["country"], "GB");
    EXPECT_EQ(Call(b, "GetUserDataInfo_0617", json{{"countryName", "x'; --"}})["country"], "");
}

TEST_P(MatchEconomyTest, SeededPlayersFillTheBoardsAroundARealOne) {
    std::string error;
    ASSERT_TRUE(SeedLeaderboardPlayers(settings, 30, &error)) << error;
    ASSERT_TRUE(SeedLeaderboardPlayers(settings, 30, &error)) << error;  // the same 30 again
    StartService();
    BackendClient& c = SignedInClient("device-ranked");
    Call(c, "PayToEntryFee_0422", Game());
    Call(c, "GetReward_0617", Claim(true));  // rating 42: near the bottom of the seeded 0..1933
    auto board = [&](auto read) {
        return Run<std::vector<LeaderboardEntry>>(read).value.value_or(
            std::vector<LeaderboardEntry>{});
    };
    auto top = board([&](auto ok, auto err) { c.GetLeaderboard("grade", 0, 10, ok, err); });
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0].statValue, 1934);
    EXPECT_EQ(top[0].displayName, "Golfer 1");
    auto around =
        board([&](auto ok, auto err) { c.GetLeaderboardAroundPlayer("grade", 11, ok, err); });
    EXPECT_LE(around.size(), 11u);
    auto mine = std::find_if(around.begin(), around.end(),
                             [&](const LeaderboardEntry& e) { return e.playerId == c.PlayerId(); });
    ASSERT_NE(mine, around.end());
    EXPECT_EQ(mine->position, 29);
    // Asked for more, the block around a player in the middle stays at eleven rows.
    BackendClient& seeded = NewClient();
    ASSERT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    seeded.LoginWithCustomId("seed-player-15", false, {}, ok, err);
                }).Ok());
    auto middle =
        board([&](auto ok, auto err) { seeded.GetLeaderboardAroundPlayer("grade", 50, ok, err); });
    ASSERT_EQ(middle.size(), 11u);
    EXPECT_EQ(middle[5].playerId, seeded.PlayerId());
    EXPECT_EQ(middle[5].position, 14);
    EXPECT_EQ(board([&](auto ok, auto err) { c.GetLeaderboard("best", 0, 100, ok, err); }).size(),
              30u);
    // Among friends: three of the top players and the player, ranked among themselves.
    for (int i : {0, 4, 9})
        ASSERT_TRUE(
            Run<Empty>([&](auto ok, auto err) { c.AddFriend(top[i].playerId, ok, err); }).Ok());
    auto friends =
        board([&](auto ok, auto err) { c.GetFriendLeaderboardAroundPlayer("grade", 11, ok, err); });
    ASSERT_EQ(friends.size(), 4u);
    EXPECT_EQ(friends[0].playerId, top[0].playerId);
    EXPECT_EQ(friends[3].playerId, c.PlayerId());
    EXPECT_EQ(friends[3].position, 3);
}

// A data file starts with the title's made-up players, added once: a later start keeps what
// became of them, and a seed that asks for none adds none.
TEST_P(MatchEconomyTest, EveryDataFileHoldsTheTitlesMadeUpPlayersOnce) {
    auto board = [&](BackendClient& c, const char* stat) {
        return Run<std::vector<LeaderboardEntry>>(
                   [&](auto ok, auto err) { c.GetLeaderboard(stat, 0, 100, ok, err); })
            .value.value_or(std::vector<LeaderboardEntry>{});
    };
    StartService();
    BackendClient& c = SignedInClient("device-alone");
    auto grades = board(c, "grade");
    ASSERT_EQ(grades.size(), 30u);
    // The figures the seeding command gives its first 30.
    EXPECT_EQ(grades[0].displayName, "Golfer 1");
    EXPECT_EQ(grades[0].statValue, 1934);
    EXPECT_EQ(grades[29].statValue, 0);
    EXPECT_EQ(grades[0].countryCode, "US");
    EXPECT_EQ(board(c, "best").size(), 30u);
    EXPECT_EQ(board(c, "total").size(), 30u);
    // Their profiles read like any player's.
    auto profile = Run<UserDataResult>([&](auto ok, auto err) {
        c.GetUserData(grades[0].playerId, {"Score", "Win", "Lose", "PlayerState"}, ok, err);
    });
    ASSERT_TRUE(profile.Ok());
    EXPECT_EQ(profile.value->data["Score"].value, "1934");
    EXPECT_EQ(profile.value->data["PlayerState"].value, "Idle");

    // The last of them wins a game; the next start neither resets nor repeats them.
    BackendClient& last = NewClient();
    ASSERT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    last.LoginWithCustomId("seed-player-30", false, {}, ok, err);
                }).Ok());
    Call(last, "PayToEntryFee_0422", Game());
    const int won =
        std::stoi(Call(last, "GetReward_0617", Claim(true))["score"].get<std::string>());
    EXPECT_GT(won, 0);
    RestartService();
    BackendClient& again = SignedInClient("device-alone");
    auto later = board(again, "grade");
    ASSERT_EQ(later.size(), 30u);
    EXPECT_EQ(later[0].playerId, grades[0].playerId);
    auto moved = std::find_if(later.begin(), later.end(), [&](const LeaderboardEntry& e) {
        return e.playerId == grades[29].playerId;
    });
    ASSERT_NE(moved, later.end());
    EXPECT_EQ(moved->statValue, won);

    const auto seed = folder_ / "seed";
    std::filesystem::copy(settings.contentFolder, seed);
    auto rules = json::parse(std::ifstream(seed / "serverdata.json"));
    rules.erase("LeaderboardPlayers");
    std::ofstream(seed / "serverdata.json", std::ios::trunc) << rules.dump();
    settings.contentFolder = seed.string();
    settings.dataFile = (folder_ / "other.sqlite").string();
    RestartService();
    EXPECT_TRUE(board(SignedInClient("device-other"), "grade").empty());
}

INSTANTIATE_TEST_SUITE_P(InProcess, MatchEconomyTest, testing::Values(Path::InProcess), PathName);

}  // namespace
}  // namespace BackendTest
