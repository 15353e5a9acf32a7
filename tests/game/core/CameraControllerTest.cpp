/*
 * Takes a camera controller by hand through its states, from Ready over Look to a chase or a
 * fade-out, and checks its pose and the copy of its data in the golfer's snapshot. The ShotCamera
 * fixture supplies the golfer, the camera point, the camera and a ball. A typical test enters
 * Look, sets the ball's velocity and calls Step, which picks the next state from how the ball
 * moves. OnReset drops the ball, so SetupTarget has to follow it before another shot.
 */
#include <gtest/gtest.h>

#include "game/core/CameraController.h"
#include "game/core/Golfer.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The main camera behind a ball on the tee, owned by the local golfer. The
// camera's steps are taken by hand and the ball's velocity is set directly.
struct ShotCamera : ::testing::Test {
    ShotWorld device;
    Golfer* golfer = nullptr;
    CameraController* cam = nullptr;
    GolfBall* ball = nullptr;

    // The order matters: the local golfer and the tagged camera point exist before SetupLocation,
    // which takes the start position from that point, and the ball is handed over last.
    ShotCamera() {
        Engine::GameObject* g = device.world.CreateGameObject("Golfer");
        g->SetActive(false);  // only its snapshot is used
        golfer = g->AddComponent<Golfer>();
        device.flow->local = golfer;
        Engine::GameObject* point = device.world.CreateGameObject("CameraPoint");
        point->tag = "CameraPoint";
        point->transform().SetPosition({0, 6, -12});
        Engine::GameObject* c = device.world.CreateGameObject("Main Camera");
        c->SetActive(false);  // stepped by hand
        // Only the tilt of 10 is kept. The heading of 40 is there to be replaced, and the start
        // pose is expected to face 0.
        c->transform().SetEulerAngles({10, 40, 0});
        cam = c->AddComponent<CameraController>();
        cam->SetupLocation();
        ball = device.SpawnBall({0, 0.2f, 0});
        // Without gravity the velocity given to Fly stays as set, so a test alone decides whether
        // the ball rises or falls.
        ball->Body()->SetUseGravity(false);
        cam->SetupTarget(ball);
    }
    // Signed angle in degrees about the vertical axis between the starting offset and the present
    // one. The height of the present offset is dropped so that only the turn around the ball
    // counts.
    float OrbitAngle() const {
        Vector3 v = cam->transform().position() - ball->transform().position();
        v.y = 0;
        return Vector3::SignedAngle(cam->OffsetToBall(), v, Vector3::up());
    }
    void Fly(Vector3 velocity) { ball->Body()->SetVelocity(velocity); }
};

TEST_F(ShotCamera, StartPoseIsTheCameraPointWithItsOwnTilt) {
    ExpectNear(cam->transform().position(), {0, 6, -12});
    EXPECT_NEAR(cam->transform().eulerAngles().x, 10, 1e-3f);
    EXPECT_NEAR(cam->EulerY(), 0, 1e-3f);
    EXPECT_EQ(cam->State(), ECameraState::Ready);
}

TEST_F(ShotCamera, OrbitStopsAtItsLimitAndComesBackFromThere) {
    struct Step {
        float drag;
        float angle;
    };
    // The drags add up over one orbit held between -15 and 15: 5 + 100 stops at 15, a further 3
    // changes nothing, and -4 gives 11. What goes beyond the limit is not stored, otherwise -4
    // would still leave the angle at 15.
    const Step steps[] = {{5, 5}, {100, 15}, {3, 15}, {-4, 11}, {-400, -15}, {20, 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.drag);
        cam->RotateCamera(s.drag);
        EXPECT_NEAR(OrbitAngle(), s.angle, 1e-2f);
        // The orbit keeps its radius and the ball faces where the camera looks.
        Vector3 v = cam->transform().position() - ball->transform().position();
        // 12 is the level distance from the camera point at z -12 to the ball at z 0.
        EXPECT_NEAR(Vector3(v.x, 0, v.z).Magnitude(), 12.f, 1e-3f);
        EXPECT_NEAR(cam->transform().position().y, 6.f, 1e-4f);
        EXPECT_NEAR(ball->transform().eulerAngles().y, cam->transform().eulerAngles().y, 1e-2f);
    }
    // Without a ball the orbit does nothing.
    cam->OnReset();
    Vector3 before = cam->transform().position();
    cam->RotateCamera(10);
    ExpectNear(cam->transform().position(), before);
}

TEST_F(ShotCamera, LookRisesForANormalShotAndFollowsAPerfectOne) {
    for (bool perfect : {false, true}) {
        SCOPED_TRACE(perfect);
        cam->OnReset();
        cam->SetupTarget(ball);
        // Set before Look is entered, because the damping depends on it and is checked right after
        // the state change.
        ball->SetPerfect(perfect);
        Vector3 start = cam->transform().position();
        // The goal of a normal shot, taken from the pose before the step: 20 ahead and 10 up. A
        // perfect shot heads for the ball itself.
        Vector3 ahead = start + cam->transform().forward() * 20 + cam->transform().up() * 10;
        cam->ChangeState(ECameraState::Look);
        EXPECT_EQ(golfer->SyncData().camState, ECameraState::Look);
        EXPECT_FLOAT_EQ(cam->Damping(), perfect ? 0.02f : 0.002f);
        Fly({0, 20, 60});
        cam->Step();
        Vector3 goal = perfect ? ball->transform().position() : ahead;
        // One step covers only the damping's share of the way, 0.002 for a normal shot and 0.02
        // for a perfect one.
        ExpectNear(cam->transform().position(), Vector3::Lerp(start, goal, cam->Damping()));
        // Still rising: the look goes on.
        EXPECT_EQ(cam->State(), ECameraState::Look);
    }
}

TEST_F(ShotCamera, ABallThatNeverFallsFastKeepsTheLook) {
    cam->ChangeState(ECameraState::Look);
    // Falls just slower than the 5 units per second that start a chase; the 200 steps show that
    // time alone does not end the look.
    Fly({0, -4.9f, 3});
    for (int i = 0; i < 200; ++i) cam->Step();
    EXPECT_EQ(cam->State(), ECameraState::Look);
}

TEST_F(ShotCamera, ChaseStartsBesideTheBallByTheWayItFlies) {
    struct Case {
        const char* name;
        bool perfect;
        Vector3 velocity;
        ECameraState state;
        Vector3 offset;
    };
    // The larger of the x and z speeds picks the side. For a flight along x the level offset is
    // turned a quarter: x 10, z 30 becomes x 30, z -10, while the height stays the same.
    const Case cases[] = {
        {"normal along z", false, {1, -6, 60}, ECameraState::BaseChase, {50, -30, 50}},
        {"normal along x", false, {60, -6, 1}, ECameraState::BaseChase, {50, -30, -50}},
        {"perfect along z", true, {1, -6, 60}, ECameraState::PerfectChase, {10, -5, 30}},
        {"perfect along x", true, {60, -6, 1}, ECameraState::PerfectChase, {30, -5, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->OnReset();
        cam->SetupTarget(ball);
        ball->SetPerfect(c.perfect);
        cam->ChangeState(ECameraState::Look);
        Fly(c.velocity);  // falling faster than 5 units per second
        cam->Step();
        ASSERT_EQ(cam->State(), c.state);
        // The camera jumps to the offset in the step that starts the chase, without easing towards
        // it.
        ExpectNear(cam->transform().position(), ball->transform().position() + c.offset);
        EXPECT_EQ(golfer->SyncData().camState, c.state);
        EXPECT_FLOAT_EQ(golfer->SyncData().camDamping, 0.02f);
    }
}

TEST_F(ShotCamera, PerfectChaseOffsetDriftsWithinItsBounds) {
    for (Vector3 velocity : {Vector3{1, -6, 60}, Vector3{60, -6, 1}}) {
        cam->OnReset();
        cam->SetupTarget(ball);
        ball->SetPerfect(true);
        cam->ChangeState(ECameraState::Look);
        Fly(velocity);
        cam->Step();
        ASSERT_EQ(cam->State(), ECameraState::PerfectChase);
        const bool alongZ = velocity.z > velocity.x;
        // The step before only entered the chase. This one is the first to move the offset: up by
        // 0.1, from -5 to -4.9, and back along the flight by 0.21, from 30 to 29.79.
        cam->Step();
        Vector3 o = cam->PerfectChaseOffset();
        EXPECT_NEAR(o.y, -4.9f, 1e-4f);
        EXPECT_NEAR(alongZ ? o.z : o.x, alongZ ? 30 - 0.21f : 30 - 0.21f, 1e-4f);
        // Far more steps than needed. At these rates the height gets from -5 to 22 in 270 steps,
        // and the offset along the flight gets from 30 to -12 in 200 or to -30 in 286. The
        // sideways part does not drift.
        for (int i = 0; i < 1000; ++i) cam->Step();
        o = cam->PerfectChaseOffset();
        EXPECT_FLOAT_EQ(o.y, 22.f);
        if (alongZ) {
            EXPECT_FLOAT_EQ(o.z, -12.f);
            EXPECT_FLOAT_EQ(o.x, 10.f);
        } else {
            EXPECT_FLOAT_EQ(o.x, -30.f);
            EXPECT_FLOAT_EQ(o.z, -10.f);
        }
        // The snapshot holds the height of the offset, without the ball's own height added.
        EXPECT_FLOAT_EQ(golfer->SyncData().camWantedPosY, 22.f);
    }
}

TEST_F(ShotCamera, NormalChaseSpeedsUpAndEndsWhenTheBallStops) {
    cam->ChangeState(ECameraState::Look);
    Fly({0, -6, 60});
    cam->Step();
    ASSERT_EQ(cam->State(), ECameraState::BaseChase);
    for (int i = 0; i < 10; ++i) cam->Step();
    // The step that enters the chase adds nothing; each of the ten after it adds 0.005, which
    // makes 1.05.
    EXPECT_NEAR(cam->ChaseSpeed(), 1 + 10 * 0.005f, 1e-5f);
    EXPECT_NEAR(golfer->SyncData().camChaseSpeed, cam->ChaseSpeed(), 1e-6f);
    ball->DoStop();
    cam->Step();
    EXPECT_EQ(cam->State(), ECameraState::None);
}

TEST_F(ShotCamera, WaterMakesTheCameraBackAwayAndStay) {
    cam->ChangeState(ECameraState::Look);
    Fly({0, -6, 60});
    cam->Step();
    ASSERT_EQ(cam->State(), ECameraState::BaseChase);
    // Set by hand, since this world has no water for the ball to fall into.
    ball->SetState(EBallState::Water);
    cam->Step();
    ASSERT_EQ(cam->State(), ECameraState::FadeOut);
    // Goal and rotation are fixed on entering the fade-out, so both are noted here and must still
    // hold after 2000 steps.
    Vector3 wanted = cam->WantedPos();
    Engine::Quaternion rotation = cam->transform().rotation();
    for (int i = 0; i < 2000; ++i) cam->Step();
    ExpectNear(cam->transform().position(), wanted, 1e-2f);
    EXPECT_EQ(cam->transform().rotation(), rotation);
    ball->DoStop();
    cam->Step();
    EXPECT_EQ(cam->State(), ECameraState::FadeOut);  // only a reset ends it
}

TEST_F(ShotCamera, ResetReturnsToTheStartPoseAndTakesTheLocalGolferAsOwner) {
    // Cleared so that OnReset has to find the local golfer again. The next two calls move the
    // camera and its state away from the start, which gives the reset something to undo.
    cam->ownerGolfer.Reset();
    cam->RotateCamera(10);
    cam->ChangeState(ECameraState::Look);
    cam->OnReset();
    EXPECT_EQ(cam->ownerGolfer.Get(), golfer);
    EXPECT_EQ(cam->State(), ECameraState::Ready);
    EXPECT_EQ(golfer->SyncData().camState, ECameraState::Ready);
    EXPECT_EQ(cam->Ball(), nullptr);
    ExpectNear(cam->transform().position(), {0, 6, -12});
    EXPECT_NEAR(cam->EulerY(), 0, 1e-3f);
}

TEST_F(ShotCamera, StoredStatesComeBackWithOrWithoutTheirEntryStep) {
    // The long form takes the values as given. Had the entry step of the chase run, it would have
    // replaced the offset with its own starting one.
    cam->SetCameraInfo(ECameraState::PerfectChase, {1, 2, 3}, {4, 5, 6},
                       Engine::Quaternion::Euler(0, 30, 0), 30, 0.5f, 2.5f);
    EXPECT_EQ(cam->State(), ECameraState::PerfectChase);
    ExpectNear(cam->PerfectChaseOffset(), {4, 5, 6});
    ExpectNear(cam->transform().position(), {1, 2, 3});
    EXPECT_FLOAT_EQ(cam->ChaseSpeed(), 2.5f);
    EXPECT_EQ(golfer->SyncData().camState, ECameraState::PerfectChase);

    // The short form does run the entry step: the wanted position is worked out anew, 20 units
    // behind the given position along the camera's view.
    cam->SetCameraInfo(ECameraState::FadeOut, {0, 10, 0}, 90);
    EXPECT_EQ(cam->State(), ECameraState::FadeOut);
    EXPECT_NEAR(cam->EulerY(), 90, 1e-3f);
    ExpectNear(cam->WantedPos(), Vector3{0, 10, 0} - cam->transform().forward() * 20);
}

}  // namespace
