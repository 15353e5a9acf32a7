/*
 * Sends reward requests as JSON through the fixture's Call and checks replies, balances and a
 * Snapshot of stored state, with the clock set through `now`. Challenge labels need a fixed order:
 * a count of -1 starts a play and its lock, then a count of zero or more claims once for that
 * play. An identical request sent again at once gets the first reply back; after PastReplayWindow
 * it is judged by the stored state instead.
 */
#include "tests/services/backend/RewardFunctionFixture.h"

namespace BackendTest {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

class ShotOutBoxFunctionTest : public RewardFunctionFixture {
protected:
    // Sends all three fields, so tests of a missing count use Call directly.
    json Box(const std::string& label, int count) {
        return Call("GetRewardBox", {{"Box", label}, {"Count", count}, {"catalogversion", "v1"}});
    }
    static TimePoint At(const char* text) { return *TimeText::Parse(text); }
};

TEST_P(ShotOutBoxFunctionTest, TheFreeBoxOpensOnceInEachTwelveHourWindow) {
    StartPlayer();
    // The cases run in order on one player, so each result depends on the claims before it. A
    // window leaves out its start and includes its end: the 09:30 claim holds through 12:00:00,
    // and 12:00:01 opens the next.
    struct Case {
        const char* at;
        const char* result;
    } cases[] = {
        {"2024-05-01T09:30:00Z", "ok"},        {"2024-05-01T11:59:59Z", "errortime"},
        {"2024-05-01T12:00:00Z", "errortime"},  // that instant ends the morning window
        {"2024-05-01T12:00:01Z", "ok"},        {"2024-05-01T23:59:59Z", "errortime"},
        {"2024-05-02T00:00:00Z", "errortime"}, {"2024-05-02T00:00:01Z", "ok"},
    };
    for (const auto& k : cases) {
        now = At(k.at);
        // Taken before the call, to show that a refusal leaves the stored state unchanged.
        const std::string before = Snapshot();
        // The free-box widget's form: no count.
        json r = Call("GetRewardBox", {{"Box", "FreeBox"}, {"catalogversion", "v1"}});
        EXPECT_EQ(r["result"], k.result) << k.at;
        EXPECT_EQ(r["action"], "FreeBox");
        if (std::string(k.result) == "ok") {
            EXPECT_EQ(r["count"], 1);
            EXPECT_EQ(Root(r["rewardbox"]), "Bundle-0002000");
            // The free box stores the time of its claim, whereas a challenge box stores the time
            // its lock ends.
            EXPECT_EQ(r["userData"]["Data"]["FreeBox-UpdateTime"]["Value"], TimeText::Format(now));
        } else {
            EXPECT_EQ(r["count"], 0);
            EXPECT_FALSE(r.contains("rewardbox"));
            EXPECT_EQ(Snapshot(), before) << k.at;
        }
    }
}

TEST_P(ShotOutBoxFunctionTest, AChallengeBoxIsClaimedOnceAfterItsPlayThenLockedUntilItsTime) {
    StartPlayer();
    EXPECT_EQ(Box("MovingBalloonBox", 3)["result"], "errortime");  // no play ended

    json lock = Box("MovingBalloonBox", -1);
    ASSERT_EQ(lock["result"], "ok");
    EXPECT_EQ(lock["count"], 0);
    const std::string until = TimeText::Format(now + hours(6));
    EXPECT_EQ(lock["userData"]["Data"]["MovingBalloonBox-UpdateTime"]["Value"], until);
    PastReplayWindow();
    EXPECT_EQ(Box("MovingBalloonBox", -1)["result"], "ok");  // the same play, resent

    json claim = Box("MovingBalloonBox", 3);
    ASSERT_EQ(claim["result"], "ok");
    EXPECT_EQ(claim["count"], 1);
    EXPECT_EQ(Root(claim["rewardbox"]), "Bundle-0004002");  // the three-shot tier
    // Compared again after the retry and both refusals, so none of them may change what is stored.
    const std::string claimed = Snapshot();
    EXPECT_EQ(Box("MovingBalloonBox", 3), claim);  // a lost reply's retry
    PastReplayWindow();
    EXPECT_EQ(Box("MovingBalloonBox", 3)["result"], "errortime");
    // A different count does not revive the claim, because a play is spent whatever count took it.
    EXPECT_EQ(Box("MovingBalloonBox", 4)["result"], "errortime");
    EXPECT_EQ(Snapshot(), claimed);
    // Other labels keep their own locks.
    EXPECT_EQ(Box("CrossingRiverBox", -1)["result"], "ok");

    now += hours(6);
    ASSERT_EQ(Box("MovingBalloonBox", -1)["result"], "ok");
    json best = Box("MovingBalloonBox", 40);  // more shots than tiers: the best tier
    EXPECT_EQ(Root(best["rewardbox"]), "Bundle-0004003");
    now += hours(6);
    ASSERT_EQ(Box("MovingBalloonBox", -1)["result"], "ok");
    // Zero shots is a valid claim that wins nothing: the reply is ok, with no box in it.
    json none = Box("MovingBalloonBox", 0);
    EXPECT_EQ(none["result"], "ok");
    EXPECT_EQ(none["count"], 0);
    EXPECT_FALSE(none.contains("rewardbox"));
}

// The plays the result popup offers after a video, while the challenge is locked: each
// restarts the lock and claims once, up to the plays of one lock; then the lock holds.
TEST_P(ShotOutBoxFunctionTest, EachFurtherPlayOfALockClaimsOnceUpToThePlaysItAllows) {
    StartPlayer();
    // The plays start ten minutes apart, well inside the six-hour lock, and each moves the lock's
    // end to six hours after its own start.
    for (int play = 1; play <= 4; ++play) {
        SCOPED_TRACE(play);
        now += minutes(10);
        json lock = Box("DesertHighwayBox", -1);
        ASSERT_EQ(lock["result"], "ok");
        EXPECT_EQ(lock["userData"]["Data"]["DesertHighwayBox-UpdateTime"]["Value"],
                  TimeText::Format(now + hours(6)));
        PastReplayWindow();
        // A resend must not use up a play: the loop sends -1 twice a round, eight times in all,
        // and four plays still fit.
        EXPECT_EQ(Box("DesertHighwayBox", -1)["result"], "ok");  // the same play, resent
        json claim = Box("DesertHighwayBox", 2);
        ASSERT_EQ(claim["result"], "ok");
        EXPECT_EQ(Root(claim["rewardbox"]), "Bundle-0004401");
        PastReplayWindow();
        EXPECT_EQ(Box("DesertHighwayBox", 2)["result"], "errortime");  // one claim a play
    }
    const std::string fourPlays = Snapshot();
    now += minutes(10);
    // A fifth play inside the lock is refused, and so is a claim, since the fourth play's claim
    // was already taken.
    EXPECT_EQ(Box("DesertHighwayBox", -1)["result"], "errortime");
    EXPECT_EQ(Box("DesertHighwayBox", 2)["result"], "errortime");
    EXPECT_EQ(Snapshot(), fourPlays);
    // Past the lock a play starts a new one.
    now += hours(6);
    EXPECT_EQ(Box("DesertHighwayBox", -1)["result"], "ok");

    // The warm-up's coins likewise, for a second play.
    const int coins = Balance("GC");
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        // Both requests of round two repeat those of round one word for word, so without this they
        // would count as retries and pay nothing new.
        PastReplayWindow();
        ASSERT_EQ(Call("GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", -1}})["result"],
                  "ok");
        EXPECT_EQ(Call("GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", 1}})["coin"], 100);
    }
    EXPECT_EQ(Balance("GC"), coins + 200);
}

TEST_P(ShotOutBoxFunctionTest, WarmUpCoinsAreTheServersAmountForThePlay) {
    StartPlayer();
    const int coins = Balance("GC");
    ASSERT_EQ(Call("GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", -1}})["result"],
              "ok");
    // The request carries a count and no amount: 2 pays 200 here, as 1 pays 100 in the test above.
    json r = Call("GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", 2}});
    EXPECT_EQ(r["result"], "ok");
    EXPECT_EQ(r["action"], "EasyWarmUp");
    EXPECT_EQ(r["coin"], 200);
    EXPECT_TRUE(r["userData"]["Data"].contains("EasyWarmUp-UpdateTime"));
    EXPECT_EQ(Balance("GC"), coins + 200);
    PastReplayWindow();
    json again = Call("GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", 4}});
    EXPECT_EQ(again["result"], "errortime");
    EXPECT_EQ(again["coin"], 0);
    EXPECT_EQ(Balance("GC"), coins + 200);
}

TEST_P(ShotOutBoxFunctionTest, TheAdMovieBoxFollowsItsCoolDownsAndTheDailyCount) {
    StartPlayer();
    // After box n the next one waits the title's cool-down at n + 1 (minutes).
    const int waits[] = {60, 90, 90, 120, 150, 180};
    for (int box = 1; box <= 6; ++box) {
        SCOPED_TRACE(box);
        json r = Call("AdRewardBox_0522", {{"CatalogVersion", "v1"}});
        ASSERT_EQ(r["result"], "ok");
        EXPECT_EQ(Root(r["rewardbox"]), "Bundle-000520" + std::to_string(box - 1));
        // The count names the next box, so opening box 1 returns 2 and opening box 6 returns 7.
        EXPECT_EQ(r["adrewardcount"], box + 1);
        EXPECT_EQ(r["adupdateTime"], TimeText::Format(now + minutes(waits[box - 1])));
        EXPECT_EQ(r["adupdateDayTime"], "2024-05-02T00:00:00.000Z");
        if (box == 6) break;
        // Stops one minute short of the cool-down, for example at 59 of 60 minutes, to see a
        // refusal; the last minute is added afterwards so that the next box opens exactly on time.
        now += minutes(waits[box - 1]) - minutes(1);
        // The extra field makes this request differ from the one that opened the box, so it cannot
        // pass for a resend.
        json early = Call("AdRewardBox_0522", {{"CatalogVersion", "v1"}, {"try", box}});
        EXPECT_EQ(early["result"], "errortime");
        EXPECT_TRUE(early["rewardbox"]["ItemGrantResults"].empty());
        now += minutes(1);
    }
    // Six boxes are the day's: the device counts down to the daily reset from count 7 on,
    // and reads a count of 8 as a new day's first.
    EXPECT_EQ(now, At("2024-05-01T18:00:00Z"));
    // The sixth box's 180 minutes ended at 21:00, so at 23:59 the daily count alone refuses, hence
    // errorcount and not errortime.
    now = At("2024-05-01T23:59:00Z");
    json over = Call("AdRewardBox_0522", {{"CatalogVersion", "v1"}});
    EXPECT_EQ(over["result"], "errorcount");
    EXPECT_EQ(over["adrewardcount"], 7);
    EXPECT_TRUE(over["rewardbox"]["ItemGrantResults"].empty());
    now = At("2024-05-02T02:00:00Z");
    json fresh = Box("AdMovieBox", 1);  // the home screen's form of the same box
    ASSERT_EQ(fresh["result"], "ok");
    EXPECT_EQ(fresh["count"], 1);
    EXPECT_EQ(Root(fresh["rewardbox"]), "Bundle-0005200");
    // The new day's first box restarts the count, so the stored value is 2 and the reset moves on
    // to the next midnight.
    EXPECT_EQ(fresh["userData"]["Data"]["AdMovieBox-Count"]["Value"], "2");
    EXPECT_EQ(fresh["userData"]["Data"]["AdMovieBoxDay-UpdateTime"]["Value"],
              "2024-05-03T00:00:00.000Z");
    json cancel = Box("AdMovieBox", -1);
    EXPECT_EQ(cancel["result"], "ok");
    EXPECT_EQ(cancel["count"], 0);
    EXPECT_FALSE(cancel.contains("rewardbox"));
}

TEST_P(ShotOutBoxFunctionTest, TheTutorialBoxAndTheMovieShareAreGivenOnce) {
    StartPlayer();
    json tutorial = Box("TutorialBox", 1);
    ASSERT_EQ(tutorial["result"], "ok");
    EXPECT_EQ(Root(tutorial["rewardbox"]), "Bundle-0005300");
    PastReplayWindow();
    EXPECT_EQ(Box("TutorialBox", 1)["result"], "already");

    // The same url succeeds once the title data is set, so this failure comes from the switch and
    // not from the request.
    EXPECT_EQ(Call("MovieShare", {{"url", "https://example.com/golf/movie"}})["result"], "failed");
    // The switch is title data; turned on here as an operator would.
    service->Content().SetTitleData("GameMovieShareURL",
                                    R"({"All":"https://example.com/golf/movie","Active":"true"})");
    // Read after the tutorial box, so that its contents cannot disturb the differences checked
    // below.
    const int jewels = Balance("GJ"), coins = Balance("GC");
    json share = Call("MovieShare", {{"url", "https://example.com/golf/movie"}});
    ASSERT_EQ(share["result"], "ok");
    EXPECT_EQ(share["addUserVirtualCurrency"]["addJewelry"], 10);
    EXPECT_EQ(share["addUserVirtualCurrency"]["addCoin"], 1000);
    EXPECT_EQ(share["addUserVirtualCurrency"]["AddCoinUserVirtualCurrency"]["Balance"],
              coins + 1000);
    EXPECT_TRUE(share["userData"]["Data"].contains("MovieShare-UpdateTime"));
    PastReplayWindow();
    // Another url still gets "already", because the earlier share decides the answer.
    EXPECT_EQ(Call("MovieShare", {{"url", "https://example.com/other"}})["result"], "already");
    EXPECT_EQ(Balance("GJ"), jewels + 10);
    EXPECT_EQ(Balance("GC"), coins + 1000);
}

TEST_P(ShotOutBoxFunctionTest, ForgedClaimsAreRefusedWithNothingGranted) {
    StartPlayer();
    // Starts a play first, so that the DesertHighwayBox requests below cannot be refused merely
    // for lack of one.
    ASSERT_EQ(Box("DesertHighwayBox", -1)["result"], "ok");
    ExpectRefused({
        {"GetRewardBox", {{"Box", "GoldBox"}, {"Count", 1}}},
        {"GetRewardBox", {{"Box", "DesertHighwayBox"}, {"Count", -3}}},
        {"GetRewardBox", {{"Box", "DesertHighwayBox"}, {"Count", "lots"}}},
        {"GetRewardBox", {{"Box", "DesertHighwayBox"}}},
        {"GetRewardBox", {{"Box", "AdMovieBox"}, {"Count", 5}}},
        {"GetSingleRewardCoin", {{"Label", "Jackpot"}, {"Count", 4}}},
        {"GetSingleRewardCoin", {{"Label", "EasyWarmUp"}, {"Count", -2}}},
    });
}

// TEST_P bodies run only for the values listed here, so each test runs once, on the in-process
// path.
INSTANTIATE_TEST_SUITE_P(InProcess, ShotOutBoxFunctionTest, testing::Values(Path::InProcess),
                         PathName);

}  // namespace
}  // namespace BackendTest
