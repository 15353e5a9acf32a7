/*
 * Checks the choices a computer golfer makes: when to release a shot, which distance marker to aim
 * at, which ball to pick, how far to lean against the wind, what counts as fairway, and when to
 * join the manager's list. Most tests build an AIWorld, which owns an engine world with a stub
 * catalog and inventory, and fill in markers, driver distance and ball stats before asking the
 * golfer for a result. The marker tests depend on order: markers and driver first, then
 * SetupFieldGuideList, then the target, then whatever is read from that target. Expected values
 * sit in case tables, with SCOPED_TRACE naming the row that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/core/AIGolfer.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameManager.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"

using namespace Vantor;
using Engine::Vector3;
using Level = EAILevel;

namespace {

// Catalog stats of the test balls and driver distances by upgrade level.
struct TestCatalog : MatchCatalog {
    // Keyed by ball id, then by stat name such as "DISTANCE" or "WIND".
    std::map<std::string, std::map<std::string, float>> stats;
    // An unknown ball and an unknown stat both read as 0, so a case lists just the stats it cares
    // about. The lookup uses find rather than operator[], which would insert entries and could not
    // compile in a const method.
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        auto it = stats.find(id);
        if (it == stats.end()) return 0;
        auto s = it->second.find(key);
        return s == it->second.end() ? 0.f : s->second;
    }
};
struct TestInventory : MatchInventory {
    std::map<int, float> byLevel;
    // Answers for the id "driver" alone; a level that was not entered reads as 0 yards.
    float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
        if (id != "driver") return 0;
        auto it = byLevel.find(level);
        return it == byLevel.end() ? 0.f : it->second;
    }
};

// A computer golfer beside a marker row along +z (markers every `every`
// yards from `from` to `to`, x 0), with the catalog and inventory above.
struct AIWorld {
    // The raw pointers are taken before the move, because each unique_ptr is empty once Install
    // has received it. The world owns the stubs from then on, and the tests keep changing them
    // through these pointers.
    explicit AIWorld(uint32_t seed = 11)
        : world(Engine::World::Options{.name = "ai", .seed = seed}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        auto c = std::make_unique<TestCatalog>();
        catalog = c.get();
        MatchCatalog::Install(world, std::move(c));
        auto inv = std::make_unique<TestInventory>();
        inventory = inv.get();
        MatchInventory::Install(world, std::move(inv));
        golfer = world.CreateGameObject("AIGolfer")->AddComponent<AIGolfer>();
    }
    // Each marker is named after its distance, so tests can compare names instead of positions.
    // xOf moves single markers sideways; {{350, 10}} puts the 350 marker at x 10 and leaves the
    // others at 0.
    void Markers(int from, int to, int every, std::map<int, float> xOf = {}) {
        Engine::GameObject* guide = world.CreateGameObject("FieldGuide");
        guide->tag = "FieldGuide";
        for (int d = from; d <= to; d += every) {
            Engine::GameObject* m = world.CreateGameObject(std::to_string(d), guide);
            // The count check keeps operator[] from adding an entry for each marker that has no
            // offset.
            m->transform().SetPosition({xOf.count(d) ? xOf[d] : 0.f, 0, static_cast<float>(d)});
        }
        GolfTeeManager::Instance()->FieldGuide = guide;
    }
    // The level must match in both places: the golfer is told its driver level as text, and the
    // inventory answers by the same number. A level without an entry would give a distance of 0.
    void Driver(int level, float distance) {
        inventory->byLevel[level] = distance;
        golfer->SetHasItemInfo("", "driver", std::to_string(level), "");
    }
    // Declaration order matters here. The scope refers to the world, so it is built after it and
    // destroyed before it, and both exist by the time the constructor body creates objects. The
    // three pointers below own nothing.
    Engine::World world;
    Engine::World::Scope scope{world};
    TestCatalog* catalog = nullptr;
    TestInventory* inventory = nullptr;
    AIGolfer* golfer = nullptr;
};

// A reference that no longer points to an object becomes an empty name, so it shows up as a
// mismatch in the comparison instead of being dropped or dereferenced.
std::vector<std::string> Names(const std::vector<Engine::Ref<Engine::GameObject>>& list) {
    std::vector<std::string> names;
    for (const auto& g : list) names.push_back(g ? g->name : "");
    return names;
}

// --- release timing ----------------------------------------------------------------

TEST(AIGolferRelease, ChanceOfOneCheckByLevelAndArrowAngle) {
    struct Case {
        Level level;
        float aim;
        float chance;
    };
    // The rows at 5 and just past it pin the perfect zone's edge as inclusive. For a Champion, aim
    // 5 gives |5 - 15| + 20 = 30, while 5.1 gives |5.1 - 15| = 9.9 with no bonus. The negative
    // aims show that the sign of the angle does not matter.
    const Case cases[] = {
        // Rookie and None: | |aim| - 5 |, plus 1 (Rookie) or 5 (None) in the perfect zone.
        {Level::Rookie, 15, 10},
        {Level::Rookie, -15, 10},
        {Level::Rookie, 10, 5},
        {Level::Rookie, 5, 1},
        {Level::Rookie, 0, 6},
        {Level::Rookie, -3, 3},
        {Level::None, 0, 10},
        {Level::None, 5.5f, 0.5f},
        // Pro and Champion: | |aim| - 15 |, plus 5 or 20 in the perfect zone.
        {Level::Pro, 15, 0},
        {Level::Pro, -10, 5},
        {Level::Pro, 0, 20},
        {Level::Pro, -5, 15},
        {Level::Champion, 0, 35},
        {Level::Champion, 5, 30},
        {Level::Champion, 5.1f, 9.9f},
    };
    AIWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << static_cast<int>(c.level) << " aim " << c.aim);
        w.golfer->SetLevel(c.level);
        EXPECT_NEAR(w.golfer->GetShootingChance(c.aim), c.chance, 1e-4f);
    }
}

// How often one check releases, over many checks on a seeded random source.
double ReleaseRate(AIGolfer* g, Level level, float aim, float windX, int trials = 6000) {
    // The level is set once and stays for all the trials; the result is the share of checks that
    // returned true, from 0 to 1.
    g->SetLevel(level);
    int released = 0;
    for (int i = 0; i < trials; ++i) released += g->CheckRelease(aim, windX) ? 1 : 0;
    return static_cast<double>(released) / trials;
}

TEST(AIGolferRelease, ReleaseRateByLevelAimAndWind) {
    struct Case {
        Level level;
        float aim, windX;
        double rate;  // the expected probability of one check
    };
    // Where the chance test decides, the rate is the chance divided by 15. A Champion at -12 has
    // |12 - 15| = 3, so with wind 1 it releases in 3 of 15 checks, about 1200 of the 6000 trials.
    // With the wind turned to -1 the same aim never releases.
    const Case cases[] = {
        // Outside the arrow window nobody releases.
        {Level::Champion, 15.1f, 0, 0},
        {Level::Rookie, -20, 1, 0},
        // A Rookie at the window's edges: 10 in 15 at most.
        {Level::Rookie, 15, 0, 10.0 / 15},
        {Level::Rookie, -15, 1, 10.0 / 15},
        {Level::Rookie, 0, 0, 6.0 / 15},
        // A chance above 15 always passes.
        {Level::None, 0, 0, 10.0 / 15},
        // Pro and Champion in the perfect zone without cross wind: at once.
        {Level::Champion, 0, 0, 1},
        {Level::Pro, -4.9f, 0, 1},
        // In the zone with cross wind: the chance test alone (Pro: 15 + 5 ≥ 15 at 0).
        {Level::Pro, 5, 1, 15.0 / 15},
        {Level::Pro, 0, -1, 1},
        // Outside the zone: only on the side against the wind.
        {Level::Pro, 10, -1, 5.0 / 15},
        {Level::Pro, 10, 1, 0},
        {Level::Champion, -12, 1, 3.0 / 15},
        {Level::Champion, -12, -1, 0},
        // Outside the zone without wind: never.
        {Level::Champion, 10, 0, 0},
    };
    // The fixed seed makes the measured rates repeatable. The cases share this world, so random
    // state carries over from one row to the next, and adding or moving rows can shift later rates
    // slightly.
    AIWorld w(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level) << " aim " << c.aim
                                        << " wind " << c.windX);
        // With 6000 trials the standard error is at most about 0.0065, so 0.025 leaves nearly four
        // of them for chance while still telling neighbouring fifteenths (0.067 apart) from each
        // other.
        EXPECT_NEAR(ReleaseRate(w.golfer, c.level, c.aim, c.windX), c.rate, 0.025);
    }
}

// --- target choice ----------------------------------------------------------------------

TEST(AIGolferTarget, NearestMarkerAndItsNeighbourTowardsTheTarget) {
    AIWorld w;
    w.Markers(200, 400, 10);
    w.Driver(1, 250);  // 300 yards after the 1.2 of the driver
    // Comes after Markers and Driver because the list is built from both: the row supplies the
    // candidates and the driver distance sets the window around which they are kept.
    w.golfer->SetupFieldGuideList();
    ASSERT_FLOAT_EQ(w.golfer->DriverDist(), 300);
    // 200 … 390: the last marker of the row is never considered.
    ASSERT_EQ(w.golfer->GuideTrList().size(), 20u);
    struct Case {
        float distance;
        std::string target, second;
    };
    // The neighbour lies on the side of the requested distance. 304 is nearest to 300 and above
    // it, so the second marker is 310; 296 is below it, so the second is 290. For 500 the nearest
    // is 390, and since 400 is not in the list the neighbour stays 390.
    const Case cases[] = {
        // 300 is not below 300, so the neighbour below is taken.
        {300, "300", "290"},
        {304, "300", "310"},
        {296, "300", "290"},
        // At the ends the neighbour is clamped to the list.
        {150, "200", "200"},
        {205, "200", "210"},
        {500, "390", "390"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Engine::GameObject* target = w.golfer->GetNearestGuideTr(c.distance);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->name, c.target);
        // The target has to be set before the second lookup, which steps from that marker to the
        // one beside it.
        w.golfer->SetTargetGuideTr(target);
        EXPECT_EQ(w.golfer->GetNearestSecondGuideTr(c.distance)->name, c.second);
    }
}

TEST(AIGolferTarget, MarkerListByDriverLevel) {
    struct Case {
        // The window is the upgrade distance times 1.2, give or take 100, with both ends included.
        // Level 2 gives 250 * 1.2 = 300, so 200 and 400 are both kept. Level 5 gives 1080, far
        // past the row, and falls back to the first four markers.
        int level;
        float upgradeDistance;
        std::vector<std::string> markers;  // the markers it considers
    };
    // Markers every 50 from 50 to 600; the last one is never considered.
    const Case cases[] = {
        {1, 200, {"150", "200", "250", "300"}},         // 240 ± 100
        {2, 250, {"200", "250", "300", "350", "400"}},  // 300 ± 100
        {3, 300, {"300", "350", "400", "450"}},         // 360 ± 100
        {4, 500, {"500", "550"}},                       // 600 − 100 up to the end
        {5, 900, {"50", "100", "150", "200"}},          // nothing near: the first four
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new world for each case keeps marker rows from piling up under several guides.
        AIWorld w;
        w.Markers(50, 600, 50);
        w.Driver(c.level, c.upgradeDistance);
        w.golfer->SetupFieldGuideList();
        EXPECT_FLOAT_EQ(w.golfer->DriverDist(), c.upgradeDistance * 1.2f);
        EXPECT_EQ(Names(w.golfer->GuideTrList()), c.markers);
    }
}

TEST(AIGolferTarget, EqualGapsGoToTheEarlierMarker) {
    AIWorld w;
    w.Markers(100, 350, 50);
    // 150 * 1.2 = 180 yards, so the window from 80 to 280 keeps the markers 100 to 250.
    w.Driver(1, 150);
    w.golfer->SetupFieldGuideList();
    // 125 is 25 away from both 100 and 150, and the earlier one wins. One yard further the gaps
    // are 26 and 24, so 150 takes over.
    EXPECT_EQ(w.golfer->GetNearestGuideTr(125.f)->name, "100");
    EXPECT_EQ(w.golfer->GetNearestGuideTr(126.f)->name, "150");
    // The overload that takes a position follows the same tie rule: z 175 lies 25 from both 150
    // and 200.
    EXPECT_EQ(w.golfer->GetNearestGuideTr(Vector3{0, 0, 175})->name, "150");
}

// --- the turn's reading and the ball choice -------------------------------------------------

TEST(AIGolferReading, MarkersBeyondTheTargetWeighTheirSidewaysOffset) {
    AIWorld w;
    // Beyond the 300 marker the course bends: 10 and 60 yards aside.
    w.Markers(250, 450, 50, {{350, 10}, {400, 60}});
    w.Driver(1, 250);
    w.golfer->SetupFieldGuideList();
    ASSERT_EQ(Names(w.golfer->GuideTrList()),
              (std::vector<std::string>{"250", "300", "350", "400"}));
    // The reading looks at markers beyond the target, so the target must be set first. With 300
    // chosen, 350 and 400 are left to be read; 450 is the end of the row and not in the list.
    w.golfer->SetTargetGuideTr(w.golfer->GetNearestGuideTr(300.f));
    w.golfer->SetEnviormentWeight();
    // Near offsets add, far ones subtract; the list ends after two markers.
    EXPECT_FLOAT_EQ(w.golfer->DistanceWeight(), 10 - 60);
    EXPECT_FLOAT_EQ(w.golfer->DirectionWeight(), 2);
    EXPECT_FLOAT_EQ(w.golfer->WindWeight(), 0);
}

TEST(AIGolferReading, BallScoresByStatAndWeights) {
    struct Ball {
        std::string id;
        std::map<std::string, float> stats;
    };
    struct Case {
        const char* what;
        float distanceWeight, windWeight;
        std::vector<Ball> balls;
        std::string chosen;
    };
    // Each row isolates one scoring rule. In the back spin row, 10 * 0.3 = 3 beats 5 * 0.5 = 2.5.
    // In the last row the scores are -2 and 0, and since a ball must score above 0 to be chosen,
    // neither replaces the earlier choice.
    const Case cases[] = {
        {"distance counts twice when the course is straighter than the wind is strong",
         10,
         0,
         {{"a", {{"CONCENTRATION", 15}}}, {"b", {{"DISTANCE", 8}}}},
         "b"},
        {"no wind: the wind stat adds nothing",
         10,
         0,
         {{"w", {{"WIND", 50}}}, {"c", {{"COINBONUS", 2}}}},
         "c"},
        {"strong wind: the wind stat times 1.5",
         0,
         30,
         {{"w", {{"WIND", 10}}}, {"d", {{"DISTANCE", 14}}}},
         "w"},
        {"the wind value added first is doubled by the distance rule",
         5,
         1,
         {{"wd", {{"WIND", 10}, {"DISTANCE", 1}}}, {"d", {{"DISTANCE", 10}}}},
         "wd"},
        {"back spin weighs 0.3, the others 0.5",
         0,
         0,
         {{"s", {{"BACKSPIN", 10}}}, {"t", {{"TIME", 5}}}},
         "s"},
        {"a tie goes to the earlier ball",
         0,
         0,
         {{"x", {{"CONCENTRATION", 4}}}, {"y", {{"CONCENTRATION", 4}}}},
         "x"},
        {"no ball above 0 keeps the previous choice",
         0,
         0,
         {{"neg", {{"CONCENTRATION", -4}}}, {"zero", {}}},
         "previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so stats and the selected ball do not carry over from the row
        // before.
        AIWorld w;
        std::vector<std::string> ids{""};  // empty places are skipped
        for (const Ball& b : c.balls) {
            w.catalog->stats[b.id] = b.stats;
            ids.push_back(b.id);
        }
        // A known starting choice makes it visible when no ball wins. This, the weights and the
        // ball list must all be in place before OnSelectedItem does the scoring.
        w.golfer->SetSelectedBallId("previous");
        w.golfer->SetDistanceWeights(c.distanceWeight, c.windWeight);
        w.golfer->SetListBallId(ids);
        w.golfer->OnSelectedItem();
        EXPECT_EQ(w.golfer->SelectedBallId(), c.chosen);
    }
}

TEST(AIGolferReading, WindAllowanceLeansAgainstTheWindLessForWindBalls) {
    struct Case {
        Vector3 wind;
        float windStat, allowance;
    };
    // The sign is opposite to wind.x, wind.y supplies the strength, and z has no effect. The wind
    // stat takes off its percentage: strength 3 gives 918 * 3 * 0.006 = 16.524, and a stat of 50
    // halves that to 8.262. Without a sideways part the allowance is 0 even at strength 9.
    const Case cases[] = {
        {{1, 3, 1}, 0, -918.f * 3 * 0.006f},
        {{-1, 3, 0}, 0, 918.f * 3 * 0.006f},
        {{1, 3, -1}, 50, -918.f * 1.5f * 0.006f},
        {{1, 3, 0}, 100, 0},
        {{0, 9, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wind.x << " " << c.wind.y << " " << c.windStat);
        EXPECT_NEAR(AIGolfer::WindAllowance(c.wind, c.windStat), c.allowance, 1e-3f);
    }
}

// --- fairway test ---------------------------------------------------------------------------

TEST(AIGolferReading, FairwayIsAHitOnTheFairwayLayersOnly) {
    AIWorld w;
    // Each box is 10 wide and 1 high with its centre at y -0.5, so its top is at y 0. Centres 20
    // apart leave gaps of 10 between the boxes.
    auto ground = [&](const char* name, int layer, float x) {
        Engine::GameObject* g = w.world.CreateGameObject(name);
        g->layer = layer;
        g->transform().SetPosition({x, -0.5f, 0});
        g->AddComponent<Engine::BoxCollider>()->SetSize({10, 1, 10});
    };
    ground("Fairway", FieldDefine::FAIRWAY, 0);
    ground("Fairway2", FieldDefine::FAIRWAY2, 20);
    ground("Rough", FieldDefine::ROUGH, 40);
    w.world.Step(w.world.time.fixedDeltaTime);
    // The points are 10 above the tops, so the ground has to be found below the point.
    EXPECT_TRUE(w.golfer->IsHitFairway({0, 10, 0}));
    EXPECT_TRUE(w.golfer->IsHitFairway({20, 10, 0}));
    EXPECT_FALSE(w.golfer->IsHitFairway({40, 10, 0}));
    // The last box ends at x 45, so there is no ground at x 80; finding nothing counts as not
    // being on the fairway.
    EXPECT_FALSE(w.golfer->IsHitFairway({80, 10, 0}));
}

// --- first frame ---------------------------------------------------------------------------

TEST(AIGolferStart, RegistersWithTheManagerOnlyBeforeAGameIsInPlay) {
    struct Case {
        EGameState state;
        bool registers;
    };
    const Case cases[] = {{EGameState::Enter, true},    {EGameState::Loading, true},
                          {EGameState::Ready, false},   {EGameState::Shooting, false},
                          {EGameState::TimesUp, false}, {EGameState::End, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        AIWorld w;
        auto* gm = w.world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        // The state has to be set before the step below, because the golfer decides in its first
        // frame whether to register.
        gm->SyncState(c.state);
        // Replacing a dropped human: the new golfer's first frame comes mid-game.
        auto* late = w.world.CreateGameObject("Late")->AddComponent<AIGolfer>();
        w.world.Step(w.world.time.fixedDeltaTime);
        bool listed = false;
        // The golfer made by AIWorld lives in the same world, so the test searches for this
        // particular one instead of counting the list.
        for (const auto& g : gm->GolferList()) listed |= g.Get() == late;
        EXPECT_EQ(listed, c.registers);
    }
}

}  // namespace
