/*
 * Runs rafts across a small river and checks that they are pooled, scattered, launched and retired
 * without overlapping. River turns short Lane descriptions into a RaftManager with spawn points,
 * finish points and raft templates, and the tests advance it frame by frame. Two things put rafts
 * on the water: the scatter at the start, and the timed launches at each lane's spawn point. Tests
 * silence one of them, through a huge launch interval or a zero scatter count, to watch the other
 * alone. Raft's own overlap test is covered first, because the lanes depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/core/CourseLoader.h"
#include "game/core/FieldDefine.h"
#include "game/core/Raft.h"
#include "game/core/RaftManager.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Vantor::RaftManager;

namespace {

constexpr int kRaftLayer = FieldDefine::FAIRWAY;

GameObject* RaftObject(World& w, const std::string& name, Vector3 size, int layer = kRaftLayer,
                       GameObject* parent = nullptr) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->tag = "Raft";
    g->layer = layer;
    g->AddComponent<BoxCollider>()->SetSize(size);
    // The mask is always the raft layer, whatever layer the object itself is put on. That lets a
    // test create a raft which the others do not see.
    g->AddComponent<Raft>()->m_LayerMask = Physics::LayerBit(kRaftLayer);
    return g;
}

// One lane in short form. The speed is a whole number from minSpeed up to but not including
// maxSpeed, so {5, 6} fixes it at 5 and {0, 1} makes the rafts stand still.
struct Lane {
    float dir = 1;
    int minSpeed = 2, maxSpeed = 5;
    int minGap = 8, maxGap = 12;
    float interval = 0.5f;
    float z = 0;
};

// A river from x -20 to 20 with rafts 4 wide (and 6 wide when asked).
struct River : CoreTestWorld {
    River(std::vector<Lane> lanes, int raftNum, uint32_t seed = 12345, bool mixedSizes = false)
        : CoreTestWorld(World::Options{.name = "river", .seed = seed}) {
        GameObject* templates = world.CreateGameObject("Templates");
        // The inactive parent keeps the two templates out of the river; they serve only as sources
        // for the pooled rafts.
        templates->SetActive(false);
        small =
            RaftObject(world, "Small", {4, 0.5f, 3}, kRaftLayer, templates)->GetComponent<Raft>();
        large =
            RaftObject(world, "Large", {6, 0.5f, 3}, kRaftLayer, templates)->GetComponent<Raft>();
        GameObject* g = world.CreateGameObject("RaftManager");
        // Inactive until all lanes and points are set, so that the manager does not start on a
        // half-filled list.
        g->SetActive(false);
        manager = g->AddComponent<RaftManager>();
        manager->spawnRaftNum = raftNum;
        auto point = [&](const char* name, Vector3 at) {
            GameObject* p = world.CreateGameObject(name, g);
            p->transform().SetPosition(at);
            return p;
        };
        manager->leftFinishPoint = point("Left", {-20, 0, 0});
        manager->rightFinishPoint = point("Right", {20, 0, 0});
        for (const Lane& l : lanes) {
            RaftManager::SpawnInfo info;
            // A lane starts at the end it moves away from: direction 1 spawns at x -20 and heads
            // for 20, direction -1 the reverse.
            info.spawnPoint = point("Spawn", {l.dir > 0 ? -20.f : 20.f, 0.25f, l.z});
            info.raftInfoList.push_back({small, 1});
            if (mixedSizes) info.raftInfoList.push_back({large, 1});
            info.minSpeed = l.minSpeed;
            info.maxSpeed = l.maxSpeed;
            info.movementDirection = l.dir;
            info.minDistanceInterval = l.minGap;
            info.maxDistanceInterval = l.maxGap;
            info.spawnTimeInterval = l.interval;
            manager->spawnInfoList.push_back(info);
        }
        // The pool is not built yet when this returns, so a test can still change the lanes before
        // its first frame.
        g->SetActive(true);
    }
    void Frame() { world.Step(1.f / 60); }
    RaftManager::SpawnInfo& LaneAt(size_t i) { return manager->spawnInfoList[i]; }
    std::vector<Raft*> Floating(size_t lane) {
        std::vector<Raft*> out;
        // The lane's list holds the whole pool, including rafts waiting to be launched; being
        // active is what marks a raft as floating.
        for (auto& r : LaneAt(lane).floatingRaftList)
            if (r && r->gameObject().activeSelf()) out.push_back(r.Get());
        return out;
    }
    int FloatingCount() {
        int n = 0;
        for (size_t i = 0; i < manager->spawnInfoList.size(); ++i)
            n += static_cast<int>(Floating(i).size());
        return n;
    }
    // Keeps only the scatter's first raft: no more scattering after this frame.
    void StopScatterAfterFirstFrame() {
        Frame();
        // The first frame has already built the pool, so a zero here ends the scatter but leaves
        // the waiting rafts free to launch.
        manager->spawnRaftNum = 0;
    }

    Raft *small = nullptr, *large = nullptr;
    RaftManager* manager = nullptr;
};

float X(const Raft* r) {
    return r->transform().position().x;
}

// Any two floating rafts of a lane whose spans along x overlap.
std::string OverlapIn(const std::vector<Raft*>& rafts) {
    // Sorted by left edge, it is enough to compare neighbours. Rafts 4 wide at x 0 and 3 span [-2,
    // 2] and [1, 5] and are reported, since 1 is below 2; at 0 and 4 they just touch and pass. The
    // small tolerance absorbs float rounding.
    std::vector<std::pair<float, float>> spans;
    for (Raft* r : rafts)
        spans.push_back({X(r) - r->ColliderSize().x / 2, X(r) + r->ColliderSize().x / 2});
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second - 1e-3f)
            return "[" + std::to_string(spans[i - 1].first) + ", " +
                   std::to_string(spans[i - 1].second) + "] and [" +
                   std::to_string(spans[i].first) + ", " + std::to_string(spans[i].second) + "]";
    return {};
}

}  // namespace

TEST(Raft, TheOverlapTestFindsOnlyOtherRaftsOnItsLayers) {
    CoreTestWorld t;
    Raft* raft = RaftObject(t.world, "Raft", {4, 0.5f, 3})->GetComponent<Raft>();
    EXPECT_EQ(raft->ColliderSize(), Vector3(4, 0.5f, 3));
    EXPECT_FALSE(raft->IsOverlap());  // its own collider does not count

    struct Case {
        const char* what;
        std::string tag;
        int layer;
        float x;
        bool overlaps;
    };
    // The tested raft spans x -2 to 2. A raft at 2 spans 0 to 4 and overlaps, one at 6 starts at 4
    // and does not. The last two cases do overlap in space, so only the layer or the tag can rule
    // them out.
    const Case cases[] = {
        {"a raft half across it", "Raft", kRaftLayer, 2, true},
        {"a raft well clear", "Raft", kRaftLayer, 6, false},
        {"a raft on a layer outside the mask", "Raft", FieldDefine::ROUGH, 2, false},
        {"ground on the raft's own layer", "Untagged", kRaftLayer, 0, false},
    };
    for (const Case& c : cases) {
        GameObject* other = RaftObject(t.world, "Other", {4, 0.5f, 3}, c.layer);
        other->tag = c.tag;
        other->transform().SetPosition({c.x, 0, 0});
        EXPECT_EQ(raft->IsOverlap(), c.overlaps) << c.what;
        // Removed at once, so that it cannot count in the next case.
        t.world.DestroyImmediate(other);
    }

    // By x alone: closer than the raft's full width.
    raft->transform().SetPosition({10, 0, 0});
    // The limit is strict on both sides: 13.9 and 6.1 are 3.9 away and overlap, while 14 is
    // exactly one width of 4 away and does not.
    for (auto [x, overlaps] :
         {std::pair{10.f, true}, {13.9f, true}, {6.1f, true}, {14.f, false}, {5.9f, false}})
        EXPECT_EQ(raft->IsOverlap(x), overlaps) << x;
}

TEST(RaftManager, EachLaneGetsItsPoolAndTheScatterPlacesTheCountOverAllLanes) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        // Standing rafts and no launches: only the scatter places rafts.
        River r({{1, 0, 1, 8, 12, 1e6f, 0}, {-1, 0, 1, 8, 12, 1e6f, 10}}, 10, seed);
        r.world.RunFor(2.f);
        for (size_t lane = 0; lane < 2; ++lane) {
            // Each lane's pool has room for the full count, as chance may send all the rafts to
            // one lane; the total over both lanes is still 10.
            EXPECT_EQ(r.LaneAt(lane).floatingRaftList.size(), 10u);
            EXPECT_EQ(r.LaneAt(lane).raftSpawnProbabilites, std::vector<float>{1.f});
            EXPECT_EQ(OverlapIn(r.Floating(lane)), "") << "seed " << seed << " lane " << lane;
            for (Raft* raft : r.Floating(lane)) {
                EXPECT_EQ(raft->transform().position().z, lane * 10.f);
                EXPECT_GE(X(raft), -20.f);
                EXPECT_LE(X(raft), 20.f);
                EXPECT_FALSE(raft->IsOverlap());
            }
        }
        EXPECT_EQ(r.FloatingCount(), 10) << seed;
        // Both lanes took some with this many rafts (and these seeds).
        EXPECT_GT(r.Floating(0).size(), 0u);
        EXPECT_GT(r.Floating(1).size(), 0u);
    }
}

TEST(RaftManager, ALaneLaunchesByItsLastRaftsOffsetFromTheSpawnPoint) {
    struct Case {
        const char* what;
        float dir;
        int minGap;
        float lastOffset;  // last raft's x minus the spawn point's
        int floatingAfter;
    };
    // Offsets are signed and rafts are 4 wide. With direction 1 an offset of 9 puts the last raft
    // at x -11, past the gap of 8, and a launch follows; 7 does not reach it. With direction -1
    // the spawn is at 20, so -9 means x 11. The last two cases pass the gap rule, but a raft 2
    // away is within one width, so the overlap test stops the launch.
    const Case cases[] = {
        {"+1, last raft past the gap", 1, 8, 9, 2},
        {"+1, last raft short of the gap", 1, 8, 7, 1},
        {"-1, any offset below the gap", -1, 8, -9, 2},
        {"-1, last raft past the gap on the far side", -1, 8, 9, 1},
        {"-1, last raft just short of it there", -1, 8, 7, 2},
        // Within a raft's width of the spawn: the new raft is withdrawn, and
        // so is the next pooled one.
        {"+1, last raft in the way", 1, 0, 2, 1},
        {"-1, last raft in the way", -1, 8, -2, 1},
    };
    for (const Case& c : cases) {
        River r({{c.dir, 0, 1, c.minGap, c.minGap + 4, 0.1f, 0}}, 3);
        r.StopScatterAfterFirstFrame();
        ASSERT_EQ(r.Floating(0).size(), 1u) << c.what;
        Raft* last = r.Floating(0)[0];
        float spawnX = r.LaneAt(0).spawnPoint->transform().position().x;
        // Moves the one scattered raft by hand, so each case starts from an exact offset instead
        // of a random place.
        last->transform().SetPosition({spawnX + c.lastOffset, 0.25f, 0});
        // Long enough for several launch times of 0.1 s, yet at most one raft joins: it stands
        // still at the spawn point and blocks the ones after it.
        r.world.RunFor(0.5f);
        EXPECT_EQ(static_cast<int>(r.Floating(0).size()), c.floatingAfter) << c.what;
        EXPECT_EQ(OverlapIn(r.Floating(0)), "") << c.what;
        if (c.floatingAfter == 2) {
            Raft* launched = r.Floating(0)[0] == last ? r.Floating(0)[1] : r.Floating(0)[0];
            EXPECT_EQ(X(launched), spawnX) << c.what;  // standing rafts: still at the spawn
            EXPECT_EQ(r.LaneAt(0).PrevRaft(), launched) << c.what;
        } else {
            // A withdrawn raft must not become the lane's last raft, or the next gap would be
            // measured from a raft that is not there.
            EXPECT_EQ(r.LaneAt(0).PrevRaft(), last) << c.what;
        }
    }
}

TEST(RaftManager, RaftsLeaveAtTheFarFinishPointAndAreLaunchedAgain) {
    for (float dir : {1.f, -1.f}) {
        River r({{dir, 5, 6, 8, 12, 0.5f, 0}}, 3);
        std::map<Raft*, int> launches;
        // Activity in the previous frame. A raft not seen before reads as inactive, so its first
        // appearance, scattered or launched, counts as a launch.
        std::map<Raft*, bool> was;
        int left = 0;
        // 40 seconds at 60 frames each. Crossing the 40 units at speed 5 takes about 8 seconds,
        // which leaves time for each raft to return.
        for (int frame = 0; frame < 60 * 40; ++frame) {
            r.Frame();
            EXPECT_EQ(r.LaneAt(0).speed, 5.f);
            for (auto& ref : r.LaneAt(0).floatingRaftList) {
                Raft* raft = ref.Get();
                bool now = raft->gameObject().activeSelf();
                if (now && !was[raft]) ++launches[raft];
                if (!now && was[raft]) {
                    // Gone just past the far end, within one frame's drift.
                    float beyond = dir > 0 ? X(raft) - 20 : -20 - X(raft);
                    EXPECT_GT(beyond, 0.f);
                    // A raft drifts 5 / 60, about 0.083, per frame, so a larger overshoot would
                    // mean it was retired a frame late. The check relies on the raft keeping its
                    // position when it is switched off.
                    EXPECT_LE(beyond, 5.f / 60 + 1e-3f);
                    ++left;
                }
                was[raft] = now;
            }
            ASSERT_EQ(OverlapIn(r.Floating(0)), "") << "frame " << frame;
        }
        EXPECT_GE(left, 6) << dir;
        // All three pooled rafts must have appeared before their counts mean anything.
        ASSERT_EQ(launches.size(), 3u);
        for (auto [raft, n] : launches) EXPECT_GE(n, 2) << dir;  // every pooled raft came back
    }
}

TEST(RaftManager, MixedRaftSizesNeverOverlapAndSpeedsStayInRange) {
    for (uint32_t seed : {7u, 8u, 9u}) {
        // Gaps of 0 to 3 are smaller than either raft width, 4 or 6, so the gap rule alone cannot
        // keep the rafts apart and the overlap test has to.
        River r({{1, 2, 6, 0, 3, 0.2f, 0}, {-1, 2, 6, 0, 3, 0.2f, 10}}, 8, seed, true);
        for (int frame = 0; frame < 60 * 30; ++frame) {
            r.Frame();
            for (size_t lane = 0; lane < 2; ++lane) {
                float speed = r.LaneAt(lane).speed;
                // The upper bound is exclusive, so 2, 3, 4 and 5 are the possible speeds.
                EXPECT_TRUE(speed >= 2 && speed < 6 && speed == std::floor(speed)) << speed;
                ASSERT_EQ(OverlapIn(r.Floating(lane)), "")
                    << "seed " << seed << " lane " << lane << " frame " << frame;
            }
        }
    }
}

TEST(RaftManager, AManagerWithoutLanesOrTemplatesDoesNothing) {
    River none({}, 10);
    none.world.RunFor(1.f);
    EXPECT_EQ(none.FloatingCount(), 0);
    River empty({{1, 2, 5, 8, 12, 0.1f, 0}}, 10);
    // The lane itself stays, with its points and timings, but has no template to build rafts from.
    empty.LaneAt(0).raftInfoList.clear();
    // Cleared before the first frame: no pool.
    empty.world.RunFor(1.f);
    EXPECT_TRUE(empty.LaneAt(0).floatingRaftList.empty());
}
