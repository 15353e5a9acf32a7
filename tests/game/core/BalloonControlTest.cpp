/*
 * Runs a balloon frame by frame in a test world and checks how it picks and follows paths, reports
 * a ball hit and triggers the crowd. Each test builds a BalloonScene, which creates the paths and
 * the balloon and counts hits through the callback given to Setup. The balloon takes its path and
 * start point in its first frame, so tests run one Frame before they read its position or path
 * index. A hit or a cheer then counts once, until UpdateTurn makes the balloon ready again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/SphereCollider.h"
#include "game/core/BalloonControl.h"
#include "game/core/BalloonPath.h"
#include "game/core/EGameState.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "tests/game/core/PropsTestWorld.h"

using namespace Engine;
using Vantor::BalloonControl;

namespace {

// A balloon over a straight path across the course at z 50, 10 high.
struct BalloonScene : PropsTestWorld {
    // The map name is set before the balloon exists, because in its first frame the balloon
    // switches itself off on any map but its own.
    explicit BalloonScene(int paths = 1, const char* map = "MovingBalloon", uint32_t seed = 12345)
        : PropsTestWorld(seed) {
        net->matchMapName = map;
        confetti = world.CreateGameObject("Confetti");
        confetti->SetActive(false);
        GameObject* g = world.CreateGameObject("Balloon");
        g->tag = "Balloon";
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->SetRadius(3);
        sphere->SetIsTrigger(true);
        balloon = g->AddComponent<BalloonControl>();
        balloon->confettiEffect = confetti;
        for (int i = 0; i < paths; ++i) {
            auto* path =
                world.CreateGameObject("Path" + std::to_string(i))->AddComponent<BalloonPath>();
            // Four points form one curve segment. They differ only in x, so a ball thrown along z
            // at the balloon's height meets it wherever it is on the path.
            path->points = {{-10, 10, 50}, {-3, 10, 50}, {3, 10, 50}, {10, 10, 50}};
            // Even paths run forwards and odd ones backwards, so a test can work out the expected
            // direction from the path index alone.
            path->moveDirection = i % 2 == 0 ? 1 : -1;
            balloon->pathList.emplace_back(path);
        }
        balloon->Setup([this] { ++hits; });
    }
    void Frame() { world.Step(1.f / 60); }
    size_t Count(const std::string& clip) {
        std::vector<std::string> played = Played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }

    GameObject* confetti = nullptr;
    BalloonControl* balloon = nullptr;
    int hits = 0;
};

}  // namespace

TEST(BalloonControl, FollowsItsPathAndWrapsAroundBothWays) {
    BalloonScene s(2);
    s.Frame();  // first frame: a path and a start point
    ASSERT_TRUE(s.balloon->gameObject().activeSelf());
    BalloonPath* path = s.balloon->pathList[s.balloon->pathIndex].Get();
    EXPECT_EQ(s.balloon->moveDir, path->moveDirection);
    for (int i = 0; i < 30; ++i) {
        s.Frame();
        // The position has to equal the path point exactly: it follows from progress and is not
        // summed up frame by frame.
        EXPECT_EQ(s.balloon->transform().position(), path->GetPoint(s.balloon->progress));
        EXPECT_GE(s.balloon->progress, 0.f);
        EXPECT_LE(s.balloon->progress, 1.f);
    }

    // One frame is a step of 0.01 of the path.
    s.balloon->speed = 0.6f;
    // With a duration of 1, a speed of 0.6 over 1/60 second gives the 0.01.
    s.balloon->duration = 1;
    struct Case {
        int dir;
        float from, to;
    };
    // Forwards, 0.995 + 0.01 = 1.005 wraps to 0.005; backwards, 0.005 - 0.01 = -0.005 wraps to
    // 0.995. The third case stays inside the path and must not wrap.
    for (Case c : {Case{1, 0.995f, 0.005f}, Case{-1, 0.005f, 0.995f}, Case{1, 0.5f, 0.51f}}) {
        s.balloon->moveDir = c.dir;
        s.balloon->progress = c.from;
        s.Frame();
        EXPECT_NEAR(s.balloon->progress, c.to, 1e-4f) << c.dir << " from " << c.from;
    }
}

TEST(BalloonControl, EveryPathIsFlownOnceBeforeAnyRepeats) {
    // Several seeds are tried so that the result does not rest on one lucky order of paths.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        BalloonScene s(3, "MovingBalloon", seed);
        s.Frame();  // the first path
        std::set<int> flown{s.balloon->pathIndex};
        s.balloon->OnUpdatePath();
        flown.insert(s.balloon->pathIndex);
        s.balloon->OnUpdatePath();
        flown.insert(s.balloon->pathIndex);
        EXPECT_EQ(flown.size(), 3u) << seed;
        EXPECT_EQ(s.balloon->prevPathIndex.size(), 3u);
        s.balloon->OnUpdatePath();  // the history starts over
        // All three paths are used up by now, so the fourth pick clears the history and leaves
        // only itself in it.
        EXPECT_EQ(s.balloon->prevPathIndex, (std::vector<int>{s.balloon->pathIndex}));
        EXPECT_EQ(s.balloon->moveDir, s.balloon->pathIndex % 2 == 0 ? 1 : -1);
    }
}

TEST(BalloonControl, SwitchesItselfOffOutsideItsMap) {
    // The last name differs from the right one only in case, so the comparison has to be
    // case-sensitive.
    for (const char* map : {"", "DesertHighway", "movingballoon"}) {
        BalloonScene s(1, map);
        s.Frame();
        EXPECT_FALSE(s.balloon->gameObject().activeSelf()) << map;
    }
}

TEST(BalloonControl, ABallHitIsReportedOnceWithCheersAndConfetti) {
    BalloonScene s;
    s.balloon->speed = 0;  // holds still where its path starts it
    s.Frame();
    Vector3 at = s.balloon->transform().position();
    // At 40 units per second the ball covers the 20 units in about half a second, well inside the
    // 1.5 seconds run below.
    s.Ball(at + Vector3(0, 0, -20), {0, 0, 40});
    // A collider of another tag passes through unnoticed.
    s.Ball(at + Vector3(0, 0, -20), {0, 0, 40})->tag = "Untagged";
    s.world.RunFor(1.5f);

    EXPECT_EQ(s.hits, 1);
    EXPECT_TRUE(s.balloon->IsDetectedBall());
    EXPECT_TRUE(s.balloon->isPlaySound);
    EXPECT_FALSE(s.balloon->gameObject().activeSelf());
    EXPECT_EQ(s.Played(), (std::vector<std::string>{"PerfectScream", "ShotoutSuccess"}));
    ASSERT_TRUE(s.confetti->activeSelf());
    EXPECT_EQ(s.confetti->transform().position(), at + Vector3(0, 10, 0));

    // The next turn: shown again on a new path, the confetti hidden, ready for a hit.
    s.balloon->gameObject().SetActive(true);
    s.balloon->OnUpdatePath();
    // Clears the hit and sound flags and hides the confetti; without it the second ball would not
    // be counted.
    s.balloon->UpdateTurn();
    EXPECT_FALSE(s.balloon->IsDetectedBall());
    EXPECT_FALSE(s.balloon->isPlaySound);
    EXPECT_FALSE(s.confetti->activeSelf());
    s.Frame();
    s.Ball(s.balloon->transform().position() + Vector3(0, 0, -20), {0, 0, 40});
    s.world.RunFor(1.5f);
    // The counter runs on across turns, so 2 means one hit in each.
    EXPECT_EQ(s.hits, 2);
}

TEST(BalloonControl, AHitWithoutConfettiStillReachesTheMode) {
    BalloonScene s;
    s.balloon->confettiEffect.Reset();
    s.balloon->speed = 0;
    s.Frame();
    s.Ball(s.balloon->transform().position() + Vector3(0, 0, -20), {0, 0, 40});
    s.world.RunFor(1.5f);
    EXPECT_EQ(s.hits, 1);
    EXPECT_FALSE(s.balloon->gameObject().activeSelf());
}

TEST(BalloonControl, TheCrowdCheersOncePerTurnWhenTheShotBallPassesTheBalloon) {
    BalloonScene s;
    s.balloon->speed = 0;
    auto* gm = s.world.CreateGameObject("GameManager")->AddComponent<Vantor::GameManager>();
    GameObject* golferObj = s.world.CreateGameObject("Golfer");
    golferObj->SetActive(false);  // a stand-in: only its ball is read
    auto* golfer = golferObj->AddComponent<Vantor::Golfer>();
    GameObject* ballObj = s.world.CreateGameObject("GolfBall");
    auto* ball = ballObj->AddComponent<Vantor::GolfBall>();
    // Disabled so that the ball's own updates do not interfere with the positions set by hand
    // below.
    ball->SetEnabled(false);
    golfer->Ball = ball;
    // The balloon is given no reference to the ball; it gets there through the game manager's
    // current golfer, so both links must be set.
    gm->SetForceCurrentGolfer(golfer);
    s.Frame();
    float z = s.balloon->transform().position().z;

    struct Step {
        EGameState state;
        float ballZ;
        bool cheered;
    };
    // The steps share one turn, so their order matters: the last is silent only because the one
    // before it has already cheered.
    const Step steps[] = {
        {EGameState::Ready, z + 5, false},      // not shooting yet
        {EGameState::Shooting, z - 5, false},   // short of the balloon
        {EGameState::Shooting, z + 5, true},    // past it
        {EGameState::Shooting, z + 50, false},  // once per turn
    };
    size_t cheers = 0;
    for (const Step& step : steps) {
        gm->SyncState(step.state);
        ballObj->transform().SetPosition({0, 1, step.ballZ});
        s.Frame();
        size_t now = s.Count("OBCrowd");
        EXPECT_EQ(now - cheers, step.cheered ? 1u : 0u) << step.ballZ;
        cheers = now;
    }
    s.balloon->UpdateTurn();  // the next turn may cheer again
    // The ball is still past the balloon and the state is still Shooting, so a single frame is
    // enough for the second cheer.
    s.Frame();
    EXPECT_EQ(s.Count("OBCrowd"), 2u);
}
