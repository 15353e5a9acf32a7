// Where whole shots come to rest on the real courses, to the last float: the ball's
// flight step is shared with look-aheads that fly shots without a body, and a change
// to it shows here first.
#include <gtest/gtest.h>

#include "game/core/BallFlight.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

// A shot from a course's tee; the course's scene is its name with "_00".
struct Shot {
    const char* course;
    const char* ballItem;  // empty: the plain ball
    Vector3 wind;          // direction x/z and power y, as the match draws it
    Vector3 pull;          // sideways x, strength z
    float arrowAngle;
};
// Where it rests, the yards the course's markers give, and the surface.
struct Rest {
    Vector3 at;
    float yards;
    EFieldType field;
};

TEST(ShotRest, WholeShotsRestWhereTheyAlwaysHave) {
    const struct {
        const char* name;
        Shot shot;
        Rest rest;
    } cases[] = {
        {"a calm straight drive",
         {"PracticeRange", "", {0, 0, 0}, {0, 0, 0.7f}, 0},
         {{0.00872054137f, 0.0996517316f, 351.321655f}, 351.321655f, EFieldType::Fairway}},
        {"a full perfect drive into a head wind",
         {"PracticeRange", "", {0, 3, -1}, {0, 0, 1.2f}, 1.f},
         {{0.0105567006f, 0.0982955918f, 569.080627f}, 569.080627f, EFieldType::Fairway}},
        {"a tail wind from the left and a spin ball",
         {"PracticeRange", "ball_spin", {-1, 2, 1}, {0.5f, 0, 0.9f}, 2.f},
         {{-0.46197176f, 0.0978894532f, 448.451782f}, 448.451782f, EFieldType::Fairway}},
        {"a fading drive with a wind-resisting ball",
         {"EasyWarmUp", "ball_wind", {1, 3, 0}, {2.f, 0, 1.f}, 9.f},
         {{16.5691261f, 0.0968094096f, 506.198212f}, 506.198212f, EFieldType::Fairway}},
        {"a slice out of bounds",
         {"EasyWarmUp", "", {1, 3, 0}, {2.5f, 0, 1.2f}, 40.f},
         {{60.6585884f, 2.49909353f, 537.902527f}, 537.902527f, EFieldType::None}},
        {"a hook into the rough",
         {"EasyWarmUp", "", {0, 1, 0}, {-2.f, 0, 1.1f}, -30.f},
         {{-48.3254738f, 0.098518841f, 500.601715f}, 500.601715f, EFieldType::Rough}},
        {"a drawing drive on a course along x",
         {"DesertHighway", "", {1, 4, 1}, {-1.8f, 0, 0.95f}, -6.f},
         {{463.799622f, 0.0999456719f, 13.3883009f}, 463.799591f, EFieldType::Road}},
        {"a pushed drive over water",
         {"MiddleWater", "ball_spin", {0, 2, 1}, {1.f, 0, 0.6f}, -5.f},
         {{-7.85869122f, -2.90124822f, 299.406036f}, 299.406036f, EFieldType::Hazard}},
        {"a long drive across the river",
         {"CrossTheRiver", "", {-1, 5, 0}, {0, 0, 1.05f}, 3.f},
         {{-0.129429623f, 0.0984265506f, 509.779083f}, 509.779083f, EFieldType::Fairway}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot& s = c.shot;
        ShotWorld device(std::string(s.course) + "_00");
        auto catalog = std::make_unique<StatCatalog>();
        catalog->stats = {{{"ball_spin", "BACKSPIN"}, 60},
                          {{"ball_spin", "BUNKERIGNORE"}, 50},
                          {{"ball_wind", "WIND"}, 40},
                          {{"ball_wind", "DISTANCE"}, 8}};
        MatchCatalog::Install(device.world, std::move(catalog));
        GolfBall* ball = device.SpawnBallOnTee(s.course);
        ASSERT_NE(ball, nullptr);
        if (*s.ballItem) ball->SetItem(s.ballItem);
        ball->Shooting(s.wind, s.pull, s.arrowAngle);
        ASSERT_TRUE(device.FlyUntilStop(ball));
        const Vector3 at = ball->Position();
        const float yards = device.world.FindObjectOfType<GolfTeeManager>()->GetDistance(at);
        EXPECT_EQ(at, c.rest.at);
        EXPECT_EQ(yards, c.rest.yards);
        EXPECT_EQ(ball->FieldType(), c.rest.field);
    }
}

// A look-ahead that flies a shot without a body takes the ball's own step and the body's:
// in the open air it follows the real body to the last float, step by step.
TEST(ShotRest, ALookAheadFliesAsTheBodyInTheAir) {
    const struct {
        const char* name;
        Vector3 velocity;
        Vector3 addForce;  // sideways wind, curve, head or tail wind
    } cases[] = {
        {"calm, along z", {0.5f, 30, 110}, {0, 0, 0}},
        {"wind and curve, along z", {-1.5f, 28, 120}, {0.4f, 0.05f, -0.3f}},
        {"wind and curve, along x", {115, 29, 2}, {-0.6f, -0.08f, 0.2f}},
        {"curve only, towards -x", {-100, 25, -20}, {0, 0.1f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShotWorld device;
        GolfBall* ball = device.SpawnBall({0, 50, 0});
        ShootingInfoSnapshot shot;
        shot.flightType = EBallFlightType::Pull;
        shot.velocityX = c.velocity.x;
        shot.velocityY = c.velocity.y;
        shot.velocityZ = c.velocity.z;
        shot.forceX = c.addForce.x;
        shot.forceY = c.addForce.y;
        shot.forceZ = c.addForce.z;
        ball->ShootingFromClient(shot);
        const float dt = device.world.time.fixedDeltaTime;
        const Vector3 right = BallFlight::RightHandSide(c.velocity);
        Vector3 p = ball->Position(), v = c.velocity;
        for (int step = 0; step < 150; ++step) {
            v = BallFlight::StepInAir(v, c.addForce, right, dt);
            p = p + v * dt;
            device.world.Step(dt);
            ASSERT_FALSE(ball->HasStopped());
            ASSERT_EQ(ball->Velocity(), v) << "step " << step;
            ASSERT_EQ(ball->Position(), p) << "step " << step;
        }
    }
}

}  // namespace
