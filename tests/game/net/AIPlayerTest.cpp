/*
 * Checks the random draws that make up a computer opponent: its level, rating, item set, loadout
 * and country. The draws are static functions that take the random source as an argument, so each
 * test seeds its own and repeats exactly. Most tests draw many times and compare the set or range
 * of results with the expected one, which catches both a value that must not occur and one that
 * never comes up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "game/net/AIPlayer.h"

using Vantor::AIPlayer;
using Vantor::EAILevel;
using Vantor::ItemDetaile;

namespace {

TEST(AIPlayerDraws, TheLevelFollowsThePlayersRating) {
    struct Case {
        int rating;
        std::set<EAILevel> possible;
    };
    // The ratings sit on both sides of the limits: Champion becomes possible at 500, and Rookie
    // drops out at 3000.
    const Case cases[] = {
        {0, {EAILevel::Rookie, EAILevel::Pro}},
        {499, {EAILevel::Rookie, EAILevel::Pro}},
        {500, {EAILevel::Rookie, EAILevel::Pro, EAILevel::Champion}},
        {2999, {EAILevel::Rookie, EAILevel::Pro, EAILevel::Champion}},
        {3000, {EAILevel::Pro, EAILevel::Champion}},
    };
    Engine::Random random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        std::map<EAILevel, int> seen;
        for (int i = 0; i < 2000; ++i) ++seen[AIPlayer::GetAILevel(c.rating, random)];
        std::set<EAILevel> levels;
        for (auto [level, n] : seen) levels.insert(level);
        EXPECT_EQ(levels, c.possible);
    }
    // The weights: 70 of 100 Rookies below 500.
    std::map<EAILevel, int> seen;
    for (int i = 0; i < 10000; ++i) ++seen[AIPlayer::GetAILevel(100, random)];
    // With 10000 draws the share strays by about 0.005 as a rule, so 0.03 is a wide margin around
    // 0.7.
    EXPECT_NEAR(seen[EAILevel::Rookie] / 10000.0, 0.7, 0.03);
}

TEST(AIPlayerDraws, TheRatingLiesBelowThePlayersAndNotBelowTheMapsEntry) {
    struct Case {
        int rating;
        std::optional<int> entry;
        int low, high;  // the reported range, both ends included
    };
    // The draw runs from 100 below the rating to 11 below it, so 700 gives 600 to 689. An entry of
    // 650 raises the lower end to 650, and one of 900 lies above the whole range and is returned
    // itself.
    const Case cases[] = {
        // -50 to 39, reported as its size: 0 to 50.
        {50, std::nullopt, 0, 50},
        {700, std::nullopt, 600, 689},
        {700, 650, 650, 689},
        // Both bounds below the entry: the entry itself.
        {700, 900, 900, 900},
    };
    Engine::Random random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        // Both start outside the expected ranges, so the first draw replaces them.
        int lo = 1 << 30, hi = -1;
        for (int i = 0; i < 3000; ++i) {
            int r = AIPlayer::MakeRating(c.rating, c.entry, random);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_EQ(lo, c.low);
        EXPECT_EQ(hi, c.high);
    }
}

TEST(AIPlayerDraws, ItemSetsByMap) {
    const std::map<int, std::set<int>> sets = {
        {0, {0}},    {1, {0, 1}}, {2, {0, 1, 2}}, {3, {1, 2}}, {4, {1, 2, 3}},
        {5, {2, 3}}, {6, {3}},    {7, {3, 4}},    {8, {3, 4}}, {9, {4}},
        {10, {4}},   {11, {0}},   {12, {0}},      {40, {4}},
    };
    Engine::Random random(9);
    for (const auto& [map, expected] : sets) {
        SCOPED_TRACE(map);
        std::set<int> seen;
        // Even one value in ninety would hardly be missed in 3000 draws, so a missing index points
        // to the table and not to chance.
        for (int i = 0; i < 3000; ++i) seen.insert(AIPlayer::GetItemDetaileIndex(map, random));
        EXPECT_EQ(seen, expected);
    }
}

TEST(AIPlayerDraws, ALoadoutDrawsItsCaddieDriverLevelAndDistinctBalls) {
    Engine::Random random(11);
    ItemDetaile set;
    set.avatarId = {"caddie_a", "caddie_b"};
    set.driverId = {{"driver_x", 3, 5}};
    set.ballId = {"ball_1", "ball_2", "ball_3"};
    // Equal limits fix the number of drawn balls at one; the default ball comes first, which makes
    // two in all.
    set.minBallCount = set.maxBallCount = 1;
    std::set<int> levels;
    for (int i = 0; i < 500; ++i) {
        AIPlayer::Loadout l = AIPlayer::MakeLoadout(set, "ball_default", "driver_default", random);
        ASSERT_EQ(l.balls.size(), 2u);
        EXPECT_EQ(l.balls[0], "ball_default");
        EXPECT_EQ(l.driverId, "driver_x");
        EXPECT_TRUE(l.avatarId == "caddie_a" || l.avatarId == "caddie_b");
        levels.insert(l.driverLevel);
    }
    // The driver's upper level is not included: 3 to 5 gives 3 or 4.
    EXPECT_EQ(levels, (std::set<int>{3, 4}));

    // Every ball asked for, never one twice; an empty set plays the defaults.
    set.minBallCount = set.maxBallCount = 3;
    AIPlayer::Loadout all = AIPlayer::MakeLoadout(set, "ball_default", "driver_default", random);
    // The default in front is skipped, and a set as large as the remaining list means that no ball
    // was drawn twice.
    EXPECT_EQ(std::set<std::string>(all.balls.begin() + 1, all.balls.end()).size(),
              all.balls.size() - 1);
    AIPlayer::Loadout empty = AIPlayer::MakeLoadout({}, "ball_default", "driver_default", random);
    EXPECT_EQ(empty.avatarId, "");
    EXPECT_EQ(empty.driverId, "driver_default");
    EXPECT_EQ(empty.driverLevel, 1);
    EXPECT_EQ(empty.balls, std::vector<std::string>{"ball_default"});
}

TEST(AIPlayerDraws, CountriesAreTheListsWithTheUSTwice) {
    Engine::Random random(13);
    std::map<std::string, int> seen;
    // The list has 174 entries with the US in it twice, hence 173 different countries. Each entry
    // comes up about 200 times, so the US should reach about 400 and KR about 200.
    for (int i = 0; i < 174 * 200; ++i) ++seen[AIPlayer::GetAIPlayerRandomCountry(random)];
    EXPECT_EQ(seen.size(), 173u);
    EXPECT_NEAR(seen["US"] / static_cast<double>(seen["KR"]), 2.0, 0.6);
}

}  // namespace
