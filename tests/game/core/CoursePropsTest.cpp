/*
 * Runs the props of the challenge courses: rafts drifting along lanes, a balloon flying set paths
 * and a goal area that reports the ball going in and out. Three tests load a course scene into a
 * test world, step it frame by frame and compare what the placed components do with their own
 * settings. The last two stay with the course loader: one checks which prop sections each course
 * file carries, the other changes good JSON by one edit per case and expects a refusal that names
 * the cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "engine/json/JsonValue.h"
#include "engine/physics/Collider.h"
#include "game/core/BalloonControl.h"
#include "game/core/BalloonPath.h"
#include "game/core/CourseLoader.h"
#include "game/core/FieldDefine.h"
#include "game/core/GoalArea.h"
#include "game/core/Raft.h"
#include "game/core/RaftManager.h"
#include "tests/game/core/PropsTestWorld.h"

using namespace Engine;
using Vantor::RaftManager;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One challenge course of the content folder, entered for its map.
struct ChallengeCourse : PropsTestWorld {
    // The map name and the registered courses must be in place before LoadScene asks for the
    // scene, which is named after the map, as in CrossTheRiver_00. Both steps run here so that a
    // test can look up components as soon as the object is built.
    ChallengeCourse(const std::string& map, uint32_t seed = 12345) : PropsTestWorld(seed) {
        net->matchMapName = map;
        CourseLoader::RegisterAll(world);
        world.sceneManager().LoadScene(map + "_00");
        world.Step(1.f / 60);  // the scene loads
        world.Step(1.f / 60);  // its first frame
    }
    void Frame() { world.Step(1.f / 60); }
};

float X(const Raft* r) {
    return r->transform().position().x;
}

}  // namespace

TEST(CourseProps, TheRiverLaunchesRaftsBothWaysWithoutOverlapsAndReusesThem) {
    // The whole run is repeated with a second seed, so the lane rules do not rest on a single
    // sequence of draws.
    for (uint32_t seed : {11u, 12u}) {
        ChallengeCourse c("CrossTheRiver", seed);
        auto* manager = c.world.FindObjectOfType<RaftManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->spawnInfoList.size(), 4u);
        std::map<float, int> lanesByDirection;
        for (auto& lane : manager->spawnInfoList) {
            ++lanesByDirection[lane.movementDirection];
            EXPECT_EQ(lane.floatingRaftList.size(), 10u);
            EXPECT_EQ(lane.raftSpawnProbabilites, (std::vector<float>{2, 1}));
        }
        EXPECT_EQ(lanesByDirection, (std::map<float, int>{{-1.f, 2}, {1.f, 2}}));
        float left = manager->leftFinishPoint->transform().position().x;
        float right = manager->rightFinishPoint->transform().position().x;

        // Holds whether a raft was active in the frame before. A change from false to true is a
        // launch, and one from true to false means the raft has left. A raft not seen yet reads as
        // false.
        std::map<Raft*, bool> was;
        std::map<Raft*, int> launches;
        std::vector<int> launchedPerLane(4), leftPerLane(4);
        std::vector<Raft*> last(4);
        int gapsChecked = 0;
        // 5400 frames are 90 seconds of play, long enough for rafts to cross, be switched off and
        // be launched again.
        for (int frame = 0; frame < 60 * 90; ++frame) {
            c.Frame();
            for (size_t l = 0; l < 4; ++l) {
                auto& lane = manager->spawnInfoList[l];
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << " lane " << l << " frame " << frame);
                // The speed is a whole number from minSpeed up to but not including maxSpeed: a
                // range of 2 to 5 allows 2, 3 and 4.
                EXPECT_TRUE(lane.speed >= lane.minSpeed && lane.speed < lane.maxSpeed &&
                            lane.speed == std::floor(lane.speed));
                float spawnX = lane.spawnPoint->transform().position().x;
                // The stretch of x that each active raft covers, taken from its collider width
                // around its centre. A raft at 10 with a width of 4 covers 8 to 12.
                std::vector<std::pair<float, float>> spans;
                for (auto& ref : lane.floatingRaftList) {
                    Raft* raft = ref.Get();
                    bool now = raft->gameObject().activeSelf();
                    if (now) {
                        float w = raft->ColliderSize().x;
                        spans.push_back({X(raft) - w / 2, X(raft) + w / 2});
                        // A raft may overshoot a finish point by at most one unit while it is
                        // still active.
                        EXPECT_TRUE(X(raft) >= left - 1 && X(raft) <= right + 1);
                        // Launched at the spawn point after the start.
                        if (!was[raft] && frame > 60 && std::fabs(X(raft) - spawnX) < 1) {
                            ++launches[raft];
                            ++launchedPerLane[l];
                        }
                    } else if (was[raft]) {
                        ++leftPerLane[l];
                    }
                    was[raft] = now;
                }
                // Once the spans are sorted by their left edge, comparing neighbours is enough: if
                // none starts before the one ahead of it ends, no two rafts of the lane overlap.
                // The small tolerance absorbs float rounding.
                std::sort(spans.begin(), spans.end());
                for (size_t i = 1; i < spans.size(); ++i)
                    ASSERT_GE(spans[i].first, spans[i - 1].second - 1e-3f);
                // A +1 lane's new raft leaves at least the least gap to the one before.
                Raft* prev = lane.PrevRaft();
                // The gap is taken between centres in the frame in which PrevRaft changes. The
                // older raft must still be active, or its position would say nothing about the
                // lane. In a +1 lane the older raft has the greater x, so the difference comes out
                // positive.
                if (prev != last[l] && last[l] && last[l]->gameObject().activeSelf() &&
                    lane.movementDirection > 0 && frame > 60) {
                    EXPECT_GT(X(last[l]) - X(prev), lane.minDistanceInterval - 1e-3f);
                    ++gapsChecked;
                }
                last[l] = prev;
            }
        }
        for (size_t l = 0; l < 4; ++l) {
            EXPECT_GT(launchedPerLane[l], 10) << "lane " << l;
            EXPECT_GT(leftPerLane[l], 5) << "lane " << l;
        }
        // The gap check sits behind several conditions, so this count shows that it really ran.
        EXPECT_GT(gapsChecked, 10);
        // A raft launched at least twice must have been switched off and taken again in between.
        // More than 8 of the 40 rafts have to show this.
        int reused = 0;
        for (auto [raft, n] : launches) reused += n >= 2;
        EXPECT_GT(reused, 8) << seed;
    }
}

TEST(CourseProps, TheBalloonFliesItsCoursePathsAndReportsAHitOnce) {
    ChallengeCourse c("MovingBalloon");
    GameObject* g = c.world.FindWithTag("Balloon");
    ASSERT_NE(g, nullptr);
    auto* balloon = g->GetComponent<Vantor::BalloonControl>();
    ASSERT_NE(balloon, nullptr);
    ASSERT_EQ(balloon->pathList.size(), 3u);
    EXPECT_EQ(g->parent(), nullptr);  // its local position is a world point
    int hits = 0;
    // The callback counts hits, so a second report for the same balloon would show up as 2.
    balloon->Setup([&] { ++hits; });  // as the mode registers itself

    for (int i = 0; i < 60; ++i) {
        c.Frame();
        // The path is looked up anew in each frame because the index may move on. Position, path
        // and progress must then agree exactly, with no tolerance.
        BalloonPath* path = balloon->pathList[balloon->pathIndex].Get();
        Vector3 at = g->transform().position();
        EXPECT_EQ(at, path->GetPoint(balloon->progress));
        // The course runs along +x: the paths lie 150 to 260 yards out, in the air.
        EXPECT_TRUE(at.x > 140 && at.x < 270 && at.y > 5 && std::fabs(at.z) < 30) << at.x;
    }
    // With no speed the balloon stays where it is read, so the ball can be aimed. It starts 20
    // units short in x and flies at 40 a second, which takes it there in about half a second. The
    // rest of the 1.5 seconds leaves room for an unwanted second report.
    balloon->speed = 0;
    c.Frame();
    Vector3 at = g->transform().position();
    c.Ball(at - Vector3(20, 0, 0), {40, 0, 0});
    c.world.RunFor(1.5f);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(g->activeSelf());
    GameObject* confetti = c.world.Find("BalloonConfetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->activeSelf());
}

TEST(CourseProps, TheDesertGoalAreaReportsTheBallInAndOut) {
    ChallengeCourse c("DesertHighway");
    auto* area = c.world.FindObjectOfType<GoalArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject().layer, FieldDefine::ROAD);
    // Keeps the reports in order, so a repeated entry or exit would fail the test as surely as a
    // missing one.
    std::vector<bool> reports;
    area->onFieldIn = [&](bool in) { reports.push_back(in); };  // as the mode sets it
    area->ResetEffect();
    EXPECT_TRUE(area->floatingCoinEffect->activeSelf());
    // Along +x the goal spans 370 to 430 yards out; a ball skims through it.
    c.Ball({350, 0.5f, 0}, {20, 0, 0});
    // At a steady 20 units a second the ball would enter after 1 second and leave after 4, so 6
    // seconds cover both reports.
    c.world.RunFor(6.f);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    // With the ball out again the area is back to waiting: the coin shows and the other two
    // effects are hidden.
    EXPECT_TRUE(area->floatingCoinEffect->activeSelf());
    EXPECT_FALSE(area->fieldAroundEffect->activeSelf());
    EXPECT_FALSE(area->confettiEffect->activeSelf());
}

TEST(CourseProps, OnlyTheThreeChallengesPlaceProps) {
    struct Case {
        const char* map;
        bool rafts, balloon, goal;
    };
    for (Case k :
         {Case{"EasyWarmUp", false, false, false}, Case{"CrossTheRiver", true, false, false},
          Case{"MovingBalloon", false, true, false}, Case{"DesertHighway", false, false, true},
          Case{"PalmPoint", false, false, false}}) {
        std::string error;
        auto course = CourseLoader::Load(
            SourceContent() / "courses" / (std::string(k.map) + ".course.json"), error);
        ASSERT_TRUE(course) << error;
        // Presence is compared with the table both ways, so a section in the wrong course fails
        // just as a lost one does.
        EXPECT_EQ(course->props.rafts.has_value(), k.rafts) << k.map;
        EXPECT_EQ(course->props.balloon.has_value(), k.balloon) << k.map;
        EXPECT_EQ(course->props.goalArea.has_value(), k.goal) << k.map;
    }
}

TEST(CourseProps, DamagedPropSectionsAreRefusedWithTheReason) {
    auto load = [](const char* map) {
        // The parse result is dereferenced at once, so the course files themselves have to be
        // well-formed JSON.
        return *JsonValue::Parse(
            ReadFile(SourceContent() / "courses" / (std::string(map) + ".course.json")));
    };
    const JsonValue river = load("CrossTheRiver"), balloon = load("MovingBalloon"),
                    desert = load("DesertHighway");
    // The document comes in by value, so an edit changes a copy and the originals serve the next
    // case. Get hands out a const reference, hence the cast to change the section in place.
    auto edit = [](JsonValue doc, const char* section, const std::function<void(JsonValue&)>& fn) {
        fn(const_cast<JsonValue&>(doc.Get(section)));
        return doc.Dump();
    };
    // This must return a reference: a lane returned by value would be edited and then lost.
    auto lane0 = [](JsonValue& r) -> JsonValue& {
        return const_cast<JsonValue&>(r.Get("lanes")[0]);
    };
    auto pair = [](int a, int b) {
        JsonValue v = JsonValue::MakeArray();
        v.Push(a);
        v.Push(b);
        return v;
    };
    // An empty reason marks text that must parse.
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {edit(river, "rafts", [](JsonValue& r) { r.Set("raftsPerLane", 1000); }),
         "rafts.raftsPerLane must be a whole number from 0 to 100"},
        {edit(river, "rafts", [](JsonValue& r) { r.Set("templates", JsonValue::MakeArray()); }),
         "rafts.templates must hold at least one raft"},
        {edit(river, "rafts",
              [](JsonValue& r) {
                  const_cast<JsonValue&>(r.Get("templates")[0]).Set("surface", "ice");
              }),
         "rafts.templates[0].surface names no known surface: 'ice'"},
        {edit(river, "rafts", [&](JsonValue& r) { lane0(r).Set("direction", 0); }),
         "rafts.lanes[0].direction must be 1 or -1"},
        {edit(river, "rafts", [&](JsonValue& r) { lane0(r).Set("speed", pair(5, 5)); }),
         "rafts.lanes[0].speed must have min below max"},
        {edit(river, "rafts", [&](JsonValue& r) { lane0(r).Set("gap", 3); }),
         "rafts.lanes[0].gap must be [min, max]"},
        {edit(river, "rafts", [&](JsonValue& r) { lane0(r).Set("interval", 0); }),
         "rafts.lanes[0].interval must be positive"},
        {edit(river, "rafts",
              [&](JsonValue& r) {
                  const_cast<JsonValue&>(lane0(r).Get("rafts")[0]).Set("template", "Canoe");
              }),
         "rafts.lanes[0].rafts[0].template names no raft template: 'Canoe'"},
        {edit(river, "rafts", [&](JsonValue& r) { lane0(r).Remove("spawnPoint"); }),
         "rafts.lanes[0] is missing 'spawnPoint'"},
        {edit(river, "rafts", [](JsonValue& r) { r.Set("speed", 3); }),
         "rafts has an unknown member 'speed'"},
        {edit(river, "rafts", [](JsonValue& r) { r.Set("rightFinish", r.Get("leftFinish")); }),
         "rafts.rightFinish must lie at a greater x"},
        {river.Dump(), ""},  // the file as it is
        {[&] {
             // The direction belongs to the course itself and not to a prop section, so the edit
             // helper cannot reach it.
             JsonValue d = river;
             d.Set("direction", "+x");
             return d.Dump();
         }(),
         "rafts need a course along \"+z\""},
        {edit(balloon, "balloon", [](JsonValue& b) { b.Set("duration", 0); }),
         "balloon.duration must be positive"},
        {edit(balloon, "balloon", [](JsonValue& b) { b.Set("paths", JsonValue::MakeArray()); }),
         "balloon.paths must hold at least one path"},
        {edit(balloon, "balloon",
              [](JsonValue& b) {
                  JsonValue& p = const_cast<JsonValue&>(b.Get("paths")[1]);
                  // The list is taken out, made one longer and set back. A valid count of 3k + 1
                  // becomes 3k + 2, for example 4 points become 5.
                  JsonValue points = p.Get("points");
                  points.Push(points[0]);
                  p.Set("points", points);
              }),
         "balloon.paths[1].points must hold 3k + 1 points"},
        {edit(balloon, "balloon",
              [](JsonValue& b) {
                  // 2 is the first whole number above the allowed range.
                  const_cast<JsonValue&>(b.Get("paths")[0]).Set("moveDirection", 2);
              }),
         "balloon.paths[0].moveDirection must be a whole number from -1 to 1"},
        {edit(desert, "goalArea", [](JsonValue& g) { g.Remove("size"); }),
         "goalArea is missing 'size'"},
        {edit(desert, "goalArea", [](JsonValue& g) { g.Set("playEffectSound", "yes"); }),
         "goalArea.playEffectSound must be true or false"},
        {[&] {
             // A number takes the place of the whole section, so the check on its type has to
             // answer before any member is read.
             JsonValue d = desert;
             d.Set("goalArea", 1);
             return d.Dump();
         }(),
         "goalArea must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool parsed = CourseLoader::Parse(c.text, error).has_value();
        if (c.reason.empty()) {
            // The unedited river course guards the other river cases: if it were refused too,
            // their refusals would prove nothing about the edits.
            EXPECT_TRUE(parsed) << error;
            continue;
        }
        EXPECT_FALSE(parsed) << c.reason;
        // The reason only has to occur somewhere in the message, so the loader may put more text
        // around it.
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "wanted: " << c.reason << "\n got: " << error;
    }
}
