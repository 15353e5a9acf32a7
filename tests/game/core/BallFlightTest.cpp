/*
 * Runs golf balls through the physics step by step and checks when they stop, which field type
 * they end on and who is told that the turn is over. Most tests use the Flat fixture, a plain
 * fairway to which they add water, road or out-of-bounds boxes. A ball is spawned, launched and
 * stepped until HasStopped, and the recording flow in device.flow then holds the shots, turn ends
 * and drops to compare. That flow keeps its records for a whole test, so tests that loop over
 * cases and read them clear them first. The last test plays full drives on a real course.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/core/DrawBallPath.h"
#include "game/core/FieldDefine.h"
#include "game/core/Golfer.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

// Fifty steps make one second. The step counts and distances per step expected below depend on
// this value.
constexpr float kStep = 0.02f;

// A flat fairway (top at y = 0) and room for water and out-of-bounds volumes.
struct Flat : ::testing::Test {
    ShotWorld device;
    // The fairway spans x -50 to 50 and z -50 to 250. Tests that need a ball to miss it start
    // beyond z 250.
    Flat() { Box("Fairway", FieldDefine::FAIRWAY, {0, -0.5f, 100}, {100, 1, 300}); }

    // Solid boxes are ground. With trigger set, the box is a volume that balls pass through: water
    // is told by its layer, out of bounds by its tag.
    Engine::GameObject* Box(const char* name, int layer, Vector3 center, Vector3 size,
                            bool trigger = false, const char* tag = "Untagged") {
        Engine::GameObject* g = device.world.CreateGameObject(name);
        g->layer = layer;
        g->tag = tag;
        g->transform().SetPosition(center);
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }
    // Sets the launch velocity directly, so no pull or arrow is involved. Tests that need wind or
    // a perfect shot fill in those fields on the returned snapshot.
    static ShootingInfoSnapshot Launch(Vector3 v) {
        ShootingInfoSnapshot s;
        s.flightType = EBallFlightType::Pull;
        s.velocityX = v.x;
        s.velocityY = v.y;
        s.velocityZ = v.z;
        return s;
    }
    // Returns the number of the step on which the ball stopped, counting from 1, or -1 when max
    // steps were not enough. Callers therefore use "greater than 0" to mean that it stopped.
    int StepsUntilStop(GolfBall* ball, int max = 2000) {
        for (int i = 1; i <= max; ++i) {
            device.world.Step(kStep);
            if (ball->HasStopped()) return i;
        }
        return -1;
    }
};

TEST_F(Flat, StopsWhenItBarelyMovesOrIsSlow) {
    struct Case {
        const char* name;
        Vector3 velocity;
        int stopStep;  // -1: still flying after 50 steps
    };
    // Movement per step is speed times 0.02: 1.2 gives 0.024, which counts as barely moving, and 2
    // gives 0.04, which does not. The slow ball stops on step 2 rather than 1 because the first
    // step has no earlier position to compare with.
    const Case cases[] = {
        // The first step after the launch only arms the movement test.
        {"at rest: the speed rule", {0, 0, 0}, 1},
        {"0.024 per step but fast enough: the movement rule", {0, 0, 1.2f}, 2},
        {"0.04 per step keeps flying", {0, 0, 2.f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GolfBall* ball = device.SpawnBall({0, 20, 0});
        // Without gravity the ball stays 20 above the fairway, so neither falling nor touching the
        // ground affects which stop rule applies.
        ball->Body()->SetUseGravity(false);
        ball->ShootingFromClient(Launch(c.velocity));
        int steps = StepsUntilStop(ball, 50);
        EXPECT_EQ(steps, c.stopStep);
        // Every case spawns at the same point, so the old ball has to go before the next one
        // arrives.
        device.world.Destroy(&ball->gameObject());
    }
}

TEST_F(Flat, LandsRollsAndHandsTheRestingPointToTheTurnEnd) {
    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    ball->ShootingFromClient(Launch({0, 8, 20}));
    // The shot is reported during the launch call itself, before the world has taken a step.
    ASSERT_EQ(device.flow->shots.size(), 1u);
    EXPECT_EQ(ball->State(), EBallState::Flying);
    EXPECT_FALSE(ball->IsUsable());
    ASSERT_GT(StepsUntilStop(ball), 0);
    EXPECT_EQ(ball->State(), EBallState::Stop);
    EXPECT_EQ(ball->FieldType(), EFieldType::Fairway);
    EXPECT_TRUE(ball->Body()->IsSleeping());
    ASSERT_EQ(device.flow->turnEnds.size(), 1u);
    const auto& end = device.flow->turnEnds[0];
    EXPECT_FALSE(end.host);
    EXPECT_EQ(end.field, EFieldType::Fairway);
    EXPECT_GT(end.position.z, 20.f);
    // A resting ball's centre is about 0.1 above the fairway's top at y 0, which is why other
    // tests spawn lying balls at that height.
    EXPECT_NEAR(end.position.y, 0.1f, 0.02f);
    // Stopping is once per ball.
    ball->DoStop();
    EXPECT_EQ(device.flow->turnEnds.size(), 1u);
}

TEST_F(Flat, WaterKeepsHazardEvenAfterTouchingTheBottom) {
    // The volume spans y -2.5 to 0.5 and z 20 to 60, so it reaches above the fairway that runs
    // through it. The ball enters the water first and can then still touch fairway ground, which
    // must not replace Hazard.
    Box("Water", FieldDefine::WATER, {0, -1.f, 40}, {100, 3, 40}, true);
    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    ball->ShootingFromClient(Launch({0, 10, 25}));
    int entered = -1;
    for (int i = 0; i < 500 && !ball->HasStopped(); ++i) {
        device.world.Step(kStep);
        if (entered < 0 && ball->IsWater()) entered = i;
    }
    ASSERT_GE(entered, 0);
    ASSERT_TRUE(ball->HasStopped());
    EXPECT_EQ(ball->FieldType(), EFieldType::Hazard);
    ASSERT_EQ(device.flow->turnEnds.size(), 1u);
    EXPECT_EQ(device.flow->turnEnds[0].field, EFieldType::Hazard);
    // Slowed to nothing within 0.3 s of entering, whatever it touches there.
    device.world.RunFor(1.f, kStep);
    EXPECT_EQ(ball->FieldType(), EFieldType::Hazard);
    // One more second in the water adds no second turn end.
    EXPECT_EQ(device.flow->turnEnds.size(), 1u);
}

TEST_F(Flat, WaterStopsTheBallWithinAFewStepsOfEntering) {
    Box("Water", FieldDefine::WATER, {0, -1.f, 40}, {100, 3, 40}, true);
    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    ball->ShootingFromClient(Launch({0, 10, 25}));
    // Both values are loop indexes read after the same kind of step, so their difference is the
    // number of steps from entering to stopping.
    int entered = -1, stopped = -1;
    for (int i = 0; i < 500 && stopped < 0; ++i) {
        device.world.Step(kStep);
        if (entered < 0 && ball->IsWater()) entered = i;
        if (ball->HasStopped()) stopped = i;
    }
    ASSERT_GE(entered, 0);
    EXPECT_LE(stopped - entered, 16);  // 0.3 s of 0.02 s steps, and the last one
}

TEST_F(Flat, OutOfBoundsAlwaysEndsWithNone) {
    // A road it lands and rolls on, then the out-of-bounds volume.
    Box("Road", FieldDefine::ROAD, {0, -0.49f, 30}, {100, 1, 40});
    // This trigger covers z 45 to 75, while the road covers z 10 to 50 with its top at 0.01, just
    // above the fairway. The ball therefore meets the road first and rolls from it into the
    // volume.
    Box("OB", 0, {0, 5, 60}, {100, 10, 30}, true, "OBArea");
    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    ball->ShootingFromClient(Launch({0, 3, 30}));
    // Holds the last field type seen while the ball was still moving. It has to be caught in the
    // loop because stopping out of bounds replaces it with None.
    EFieldType before = EFieldType::None;
    for (int i = 0; i < 500 && !ball->HasStopped(); ++i) {
        device.world.Step(kStep);
        if (!ball->HasStopped()) before = ball->FieldType();
    }
    ASSERT_TRUE(ball->HasStopped());
    EXPECT_EQ(before, EFieldType::Road);  // it landed first
    EXPECT_TRUE(ball->IsFieldOut());
    EXPECT_EQ(ball->FieldType(), EFieldType::None);
    ASSERT_EQ(device.flow->turnEnds.size(), 1u);
    EXPECT_EQ(device.flow->turnEnds[0].field, EFieldType::None);
}

TEST_F(Flat, ABallLostBelowTheCourseCountsAsOutOfBounds) {
    GolfBall* ball = device.SpawnBall({0, 0.2f, 300});  // beyond the fairway's end
    ball->ShootingFromClient(Launch({0, 5, 30}));
    // There is no ground under this ball, so it keeps falling; 3000 steps allow up to 60 seconds
    // for it to be given up as lost.
    ASSERT_GT(StepsUntilStop(ball, 3000), 0);
    EXPECT_TRUE(ball->IsFieldOut());
    EXPECT_EQ(ball->FieldType(), EFieldType::None);
}

TEST_F(Flat, AKnockedRestingBallSlidesWithoutChangingItsResult) {
    GolfBall* first = device.SpawnBall({0, 0.1f, 10});
    // A launch with no velocity stops on the first step, which gives a ball that has already ended
    // its turn and lies still.
    first->ShootingFromClient(Launch({0, 0, 0}));
    ASSERT_EQ(StepsUntilStop(first), 1);
    ASSERT_EQ(device.flow->turnEnds.size(), 1u);
    // Copied rather than referenced, because the second ball may add to turnEnds and a growing
    // vector can move its elements.
    const Vector3 rest = device.flow->turnEnds[0].position;

    GolfBall* next = device.SpawnBall({0, 0.13f, 0});
    // Without gravity the ball travels level at 25 per second, just above resting height, and
    // covers the 10 to the lying ball in about 0.4 seconds.
    next->Body()->SetUseGravity(false);
    next->ShootingFromClient(Launch({0, 0, 25}));
    device.world.RunFor(1.f, kStep);
    EXPECT_GT(first->Position().z, rest.z + 0.5f);  // it was pushed
    EXPECT_TRUE(first->HasStopped());
    EXPECT_EQ(first->FieldType(), EFieldType::Fairway);
    // Its own turn end is not repeated; the slide dies out within 7 s.
    for (const auto& end : device.flow->turnEnds) EXPECT_NE(end.position.z, first->Position().z);
    device.world.RunFor(7.5f, kStep);
    // A squared speed below 0.02 is a speed below about 0.14.
    EXPECT_LT(first->Velocity().SqrMagnitude(), 0.02f);
    const Vector3 slid = first->Position();
    device.world.RunFor(1.f, kStep);
    EXPECT_NEAR(Vector3::Distance(first->Position(), slid), 0.f, 0.05f);
}

// A drive that runs into a ball lying on the fairway rolls on the ground after the
// touch, not in the air: the wind stops pushing it and the fairway slows it, so it comes
// to rest and ends its turn as it would have without the other ball.
TEST_F(Flat, ADriveThatRunsIntoARestingBallStillComesToRest) {
    struct Case {
        const char* name;
        float sideways, headOrTail;
    };
    const Case cases[] = {
        {"no wind", 0, 0}, {"a tail wind", 0, 0.5f}, {"a strong tail wind", 0, 1.f},
        {"a head wind", 0, -0.5f}, {"a side wind", 0.3f, 0},
    };
    for (const Case& c : cases) {
        // Three speeds for each of the five winds vary how the drive meets the lying ball, so the
        // result does not hang on a single contact.
        for (float speed : {32.f, 33.f, 34.f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed));
            GolfBall* lying = device.SpawnBall({0, 0.1f, 25});
            lying->ShootingFromClient(Launch({0, 0, 0}));
            ASSERT_EQ(StepsUntilStop(lying), 1);
            GolfBall* drive = device.SpawnBall({0, 0.2f, 0});
            ShootingInfoSnapshot shot = Launch({0, 4, speed});
            // The wind goes in as forces on the snapshot: x pushes sideways, and z pushes along
            // the shot when positive and against it when negative.
            shot.forceX = c.sideways;
            shot.forceZ = c.headOrTail;
            drive->ShootingFromClient(shot);
            // A game waits 20 s for a shot's end; this one lands in about one.
            const int steps = StepsUntilStop(drive, 1000);
            EXPECT_GT(steps, 0);
            // 500 steps are 10 seconds, half of the limit given to StepsUntilStop.
            EXPECT_LT(steps, 500);
            EXPECT_FALSE(drive->IsFieldOut());
            EXPECT_EQ(drive->FieldType(), EFieldType::Fairway);
            EXPECT_LT(drive->Position().z, 100.f);
            device.world.Destroy(&drive->gameObject());
            device.world.Destroy(&lying->gameObject());
            // One step passes after both balls are destroyed, before the next pair is spawned at
            // the same places.
            device.world.Step(kStep);
        }
    }
}

TEST_F(Flat, TurnEndGoesToTheHostOrWaitsForTheOpponentsPresence) {
    struct Case {
        const char* name;
        bool multi, host;
        std::string otherState;
        // At most one of the three counts is 1. All three are 0 when a client leaves the turn end
        // to a host that is still playing.
        int hostEnds, localEnds, drops;
    };
    const Case cases[] = {
        {"single device ends the turn itself", false, true, "", 0, 1, 0},
        {"the host measures for both", true, true, "", 1, 0, 0},
        {"a client waits for a playing host", true, false, "PlayGame", 0, 0, 0},
        {"a client ends the turn for a paused host", true, false, "Pause", 0, 1, 0},
        {"a client whose opponent left", true, false, "Quit", 0, 0, 1},
        {"an unknown presence is a drop too", true, false, "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShotFlow& flow = *device.flow;
        // The flow is shared by all cases, so its records are reset before each one. The first row
        // also has host set, which shows that without multiplay the turn ends locally whatever
        // that flag says.
        flow.turnEnds.clear();
        flow.drops = 0;
        flow.multiPlay = c.multi;
        flow.host = c.host;
        flow.otherState = c.otherState;
        GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
        ball->ShootingFromClient(Launch({0, 0, 0}));
        ASSERT_EQ(StepsUntilStop(ball), 1);
        int hostEnds = 0, localEnds = 0;
        // The conditional picks one of the two counters, and the increment applies to that one.
        for (const auto& e : flow.turnEnds) (e.host ? hostEnds : localEnds)++;
        EXPECT_EQ(hostEnds, c.hostEnds);
        EXPECT_EQ(localEnds, c.localEnds);
        EXPECT_EQ(flow.drops, c.drops);
        device.world.Destroy(&ball->gameObject());
    }
}

TEST_F(Flat, TheLocalPlayersFlightIsRecordedUntilItsFirstTouch) {
    Engine::GameObject* golferObj = device.world.CreateGameObject("Golfer");
    golferObj->SetActive(false);  // only its records are used here
    auto* golfer = golferObj->AddComponent<Golfer>();
    auto* replay = device.world.CreateGameObject("Replay")->AddComponent<DrawBallPath>();
    device.flow->local = golfer;
    device.flow->replay = replay;

    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    // The ball has to be in the local golfer's list for its flight to be recorded. The second ball
    // below is never added, and its shot leaves the recorder with one path.
    golfer->ballList.emplace_back(ball);
    ball->Shooting({0, 0, 0}, {0, 0, 0.2f}, 10);
    ASSERT_TRUE(device.FlyUntilStop(ball));
    device.world.RunFor(0.5f, kStep);  // the recorder looks every 0.25 s
    ASSERT_EQ(replay->PathList().size(), 1u);
    const auto& path = replay->PathList()[0];
    // One point per 0.25 s of a flight of a few seconds, all in the air.
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.front(), (Vector3{0, 0.2f, 0}));
    for (size_t i = 1; i < path.size(); ++i) {
        // Strictly growing z means no point was stored twice, and y above 0.1, the resting height,
        // means no point was taken on the ground.
        EXPECT_GT(path[i].z, path[i - 1].z);
        EXPECT_GT(path[i].y, 0.1f);
    }
    // The ball's states went to the local golfer's snapshot.
    EXPECT_EQ(golfer->SyncData().ballState, EBallState::Stop);

    // Another golfer's shot is not recorded.
    GolfBall* other = device.SpawnBall({5, 0.2f, 0});
    other->Shooting({0, 0, 0}, {0, 0, 0.2f}, 10);
    ASSERT_TRUE(device.FlyUntilStop(other));
    device.world.RunFor(0.5f, kStep);
    EXPECT_EQ(replay->PathList().size(), 1u);
}

TEST_F(Flat, ACopyOfTheTemplateUsesItsOwnStatsAndTrails) {
    Engine::GameObject* tmpl = GolfBallTemplate::Build(device.world);
    GolfBall* original = tmpl->GetComponent<GolfBall>();
    Engine::GameObject* trail = device.world.CreateGameObject("Trail", tmpl);
    Engine::GameObject* perfect = device.world.CreateGameObject("PerfectTrail", tmpl);
    // These references point at children of the template. Instantiate has to redirect them to the
    // copy's own children, or a copy's shot would switch the template's trails.
    original->initFXObject = trail;
    original->perfectFXObject = perfect;
    Engine::InstantiateOptions at;
    at.position = Vector3{0, 0.2f, 0};
    at.active = true;
    Engine::GameObject* copyObj = device.world.Instantiate(*tmpl, at);
    GolfBall* copy = copyObj->GetComponent<GolfBall>();
    device.world.Step(kStep);
    EXPECT_EQ(copy->Ability(), copyObj->GetComponent<BallAbility>());
    ASSERT_TRUE(copy->initFXObject);
    // Comparing the parent's object shows that the reference leads into the copy and not back to
    // the template.
    EXPECT_EQ(&copy->initFXObject->transform().parent()->gameObject(), copyObj);
    EXPECT_EQ(&copy->perfectFXObject->transform().parent()->gameObject(), copyObj);
    EXPECT_EQ(original->initFXObject.Get(), trail);

    ShootingInfoSnapshot perfectShot = Launch({0, 5, 10});
    perfectShot.isPerfect = true;
    perfectShot.flightType = EBallFlightType::Strait;
    copy->ShootingFromClient(perfectShot);
    // A perfect shot shows the perfect trail in place of the ordinary one.
    EXPECT_FALSE(copy->initFXObject->activeSelf());
    EXPECT_TRUE(copy->perfectFXObject->activeSelf());
    EXPECT_TRUE(trail->activeSelf());  // the template's own are untouched
}

TEST(BallOnCourse, AFullDriveRestsOnTheFairwayWithinTheMarkers) {
    ShotWorld device("PracticeRange_00");
    GolfTeeManager* tees = device.world.FindObjectOfType<GolfTeeManager>();
    ASSERT_NE(tees, nullptr);
    // Switches on the practice range and returns the object whose position serves as the tee for
    // every drive.
    Engine::GameObject* respawn = tees->SetActive("PracticeRange");
    ASSERT_NE(respawn, nullptr);
    struct Case {
        float power, arrow;
        float minYards, maxYards;
    };
    // With the default driver: half a drive, a full one, a perfect one at the
    // strongest pull.
    const Case cases[] = {{0.55f, 10, 200, 350}, {1.f, 10, 380, 540}, {1.2f, 0, 480, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        // Cleared so that the first entry belongs to this drive.
        device.flow->turnEnds.clear();
        GolfBall* ball = device.SpawnBall(respawn->transform().position());
        ball->Shooting({0, 0, 0}, {0, 0, c.power}, c.arrow);
        ASSERT_TRUE(device.FlyUntilStop(ball));
        ASSERT_EQ(device.flow->turnEnds.size(), 1u);
        const Vector3 rest = device.flow->turnEnds[0].position;
        EXPECT_EQ(device.flow->turnEnds[0].field, EFieldType::Fairway);
        // The distance is measured by the tee manager from the reported resting point, not from
        // the launch values.
        const float yards = tees->GetDistance(rest);
        EXPECT_GT(yards, c.minYards);
        EXPECT_LT(yards, c.maxYards);
        device.world.Destroy(&ball->gameObject());
    }
}

}  // namespace
