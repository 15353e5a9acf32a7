/*
 * Plays the seven-day login reward cycle against the backend and checks both the replies and the
 * stored state. Days reads the current place in the cycle, Claim takes its reward, and moving the
 * fixture's now forward brings the next day. Snapshots taken around wrong and repeated claims show
 * that these change nothing. StartPlayer has to run first, and client is signed in again once a
 * day has passed.
 */
#include "tests/services/backend/RewardFunctionFixture.h"

namespace BackendTest {
namespace {

using std::chrono::hours;

class DailyRewardFunctionTest : public RewardFunctionFixture {
protected:
    json Days() { return Call("GetLoginDays", json::object()); }
    // The index counts from 1 while the loginDay that Days reports counts from 0, so loginDay 0 is
    // claimed with Claim(1).
    json Claim(int index) {
        return Call("DailyReward",
                    {{"index", index}, {"conditionValue", "GJ-1000"}, {"CatalogVersion", "v1"}});
    }
};

TEST_P(DailyRewardFunctionTest, SevenDaysOfClaimsOnePerUtcDayThenTheCycleAgain) {
    StartPlayer();
    // Day 3 is the bronze box and day 7 the silver one.
    const char* rewards[] = {"Bundle-0002402", "Bundle-0005601", "Bundle-0005600", "Bundle-0002002",
                             "Bundle-0005701", "Bundle-0005702", "Bundle-0005700"};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        json today = Days();
        EXPECT_EQ(today["loginDay"], day);
        EXPECT_EQ(today["loginReward"], "False");
        const std::string before = Snapshot();
        // The modulo keeps the index within 1 to 7, so it is refused for the day and not for its
        // range: day 0 sends 2, day 6 sends 1.
        json wrong = Claim((day + 1) % 7 + 1);  // not today's index
        EXPECT_EQ(wrong["result"], "failed");
        EXPECT_EQ(wrong["reward"], "False");
        EXPECT_EQ(Snapshot(), before);

        json r = Claim(day + 1);
        ASSERT_EQ(r["result"], "ok");
        EXPECT_EQ(r["reward"], "True");
        EXPECT_EQ(Root(r["rewardbox"]), rewards[day]);
        EXPECT_EQ(Days()["loginReward"], "True");

        const std::string claimed = Snapshot();
        json twice = Claim(day + 1);  // the video path's second send, or a retry
        EXPECT_EQ(twice["result"], "already");
        EXPECT_EQ(twice["reward"], "True");
        EXPECT_TRUE(twice["rewardbox"]["ItemGrantResults"].empty());
        now += hours(14);  // 23:30: still the same UTC day
        EXPECT_EQ(Claim(day + 1)["result"], "already");
        EXPECT_EQ(Snapshot(), claimed);
        now += hours(10);                           // 09:30 the next day
        client = &SignedInClient("device-reward");  // a session lasts a day
    }
    json wrapped = Days();
    EXPECT_EQ(wrapped["loginDay"], 0);
    EXPECT_EQ(wrapped["loginReward"], "False");
    EXPECT_EQ(Root(Claim(1)["rewardbox"]), rewards[0]);

    // Days away do not skip places in the cycle.
    now += hours(24 * 5);
    // One claim was made since the cycle wrapped, so loginDay is 1 however many days went by.
    client = &SignedInClient("device-reward");
    EXPECT_EQ(Days()["loginDay"], 1);
}

TEST_P(DailyRewardFunctionTest, ForgedIndexesAreRefused) {
    StartPlayer();
    // 0 and 8 lie just outside the valid 1 to 7; the last two are not numbers at all.
    ExpectRefused({{"DailyReward", {{"index", 0}}},
                   {"DailyReward", {{"index", 8}}},
                   {"DailyReward", {{"index", -1}}},
                   {"DailyReward", {{"index", "1x"}}},
                   {"DailyReward", {{"index", nullptr}}}});
}

INSTANTIATE_TEST_SUITE_P(InProcess, DailyRewardFunctionTest, testing::Values(Path::InProcess),
                         PathName);

}  // namespace
}  // namespace BackendTest
