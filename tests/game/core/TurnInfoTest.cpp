/*
 * Checks how a turn's drive distances add up, how the longest hit is kept, and that a reset
 * empties the record.
 */
#include <gtest/gtest.h>

#include "game/core/TurnInfo.h"

TEST(TurnInfo, AddOnSumsDrivesRoundedHalfToEven) {
    TurnInfo t;
    // Both halves go to the even 250; rounding halves up would give 251 here.
    t.SetTotalDistance(250.5f);  // 250
    t.SetTotalDistance(249.5f);  // 250
    EXPECT_EQ(t.BestDistance(), 250);
    EXPECT_EQ(t.TotalDistance(), 500);
    t.SetTotalDistance(301.4f);
    EXPECT_EQ(t.BestDistance(), 301);
    EXPECT_EQ(t.TotalDistance(), 801);
}

TEST(TurnInfo, LongHitKeepsTheLongestAndTheLast) {
    TurnInfo t;
    t.SetBestDistance(300);
    t.SetBestDistance(200);
    // Total holds the maximum, best the latest value.
    EXPECT_EQ(t.TotalDistance(), 300);
    EXPECT_EQ(t.BestDistance(), 200);
}

TEST(TurnInfo, ResetClearsEverything) {
    TurnInfo t;
    t.SetTotalDistance(100);
    t.inFairwayCount = 2;
    t.IsFields = {true, false};
    t.Reset();
    EXPECT_EQ(t.TotalDistance(), 0);
    EXPECT_EQ(t.BestDistance(), 0);
    EXPECT_EQ(t.inFairwayCount, 0);
    EXPECT_TRUE(t.IsFields.empty());
}
