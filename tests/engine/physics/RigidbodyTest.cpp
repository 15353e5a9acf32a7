/*
 * Steps small physics scenes and compares where a body ends up, and how fast, with values worked
 * out by hand. A test places balls and boxes in a PhysicsTestScene, changes the body through its
 * Rigidbody or its transform, and then advances time with Steps, where one step is 0.02 s. Results
 * are read back from the body, from the transform tied to it, or from a ContactRecorder on the
 * object that notes contacts and triggers. Dynamic bodies drive their transform, while kinematic
 * ones follow it, and several tests turn on which side leads.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace Engine;

TEST(Rigidbody, FallsUnderTheDefaultGravityAndDrivesItsTransform) {
    PhysicsTestScene s;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    GameObject* ball = s.Ball("Ball", {0, 100, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Each step updates the velocity first and then moves by the new velocity, so the fall is a
    // little longer than the exact half g t squared. Over 50 steps it is 9.81 * 0.02 * 0.02 * (1 +
    // 2 + ... + 50) = 9.81 * 0.51, which is the factor 0.5 * 1.02.
    EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * 9.81f * 1.02f, 0.01f);
    EXPECT_EQ(rb->position(), ball->transform().position());

    Physics::SetGravity({0, -2, 0});
    // The speed gained under the old gravity has to go first, or the expected 50 * 0.02 * -2 = -2
    // would be off by about -9.81.
    rb->SetVelocity({});
    s.Steps(50);
    EXPECT_NEAR(rb->velocity().y, -2.f, 1e-3f);

    rb->SetUseGravity(false);
    rb->SetVelocity({3, 0, 0});
    s.Steps(50);
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.f, 1e-4f);
}

TEST(Rigidbody, ForcesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // after one 0.02 s step, force 10 on mass 2
    };
    // Force divides by the mass and spreads over the step (10 / 2 * 0.02 = 0.1), Acceleration
    // ignores the mass (10 * 0.02 = 0.2), Impulse divides by the mass only (10 / 2 = 5), and
    // VelocityChange is added as it is. A mass other than 1 is what keeps the four results apart.
    for (Case c : {Case{ForceMode::Force, 10.f / 2 * 0.02f}, Case{ForceMode::Acceleration, 0.2f},
                   Case{ForceMode::Impulse, 5.f}, Case{ForceMode::VelocityChange, 10.f}}) {
        PhysicsTestScene s;
        GameObject* ball = s.Ball("Ball", {0, 10, 0});
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetMass(2);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        s.Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f) << static_cast<int>(c.mode);
        // A continuous force lasts one step only.
        s.Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, SpinIsCappedAtTheMaximumAngularVelocity) {
    PhysicsTestScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    EXPECT_EQ(rb->maxAngularVelocity(), 7.f);
    rb->SetMaxAngularVelocity(50);
    rb->AddTorque({12, 12, 0}, ForceMode::Impulse);
    s.Steps(1);
    // The cap is on the length of the vector, not on each axis: with equal x and y parts, a limit
    // of 50 per axis would let the length reach about 70.7.
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 50.f, 1e-2f);
    rb->SetAngularVelocity({0, 80, 0});
    // SetAngularVelocity applies the cap at once, from 80 down to 50, with no step in between.
    EXPECT_NEAR(rb->angularVelocity().y, 50.f, 1e-3f);
    // Angular drag slows it a little each step.
    s.Steps(10);
    EXPECT_LT(rb->angularVelocity().y, 50.f);
    EXPECT_GT(rb->angularVelocity().y, 49.f);
}

TEST(Rigidbody, AFastSmallBallDoesNotTunnelThroughThinGroundWithContinuousDetection) {
    struct Case {
        const char* name;
        Vector3 velocity;
    };
    // At 70 units per second a ball moves 1.4 units per step, fourteen times the ground's
    // thickness of 0.1. The shallow case still drops 0.5 per step while travelling mostly
    // sideways.
    for (Case c : {Case{"straight down", {0, -70, 0}}, Case{"steep", {20, -70, 30}},
                   Case{"shallow", {0, -25, 70}}}) {
        PhysicsTestScene s;
        // The centre at -0.05 and the height of 0.1 put the top surface at y = 0, so a positive
        // height later means the ball stayed above it. The 400 unit width keeps the ground under
        // the ball: 0.8 s at 70 along z takes it from -150 to about -94.
        GameObject* ground = s.Box("Fairway", {0, -0.05f, 0}, {400, 0.1f, 400}, 12);
        auto* notes = s.Ball("Ball", {0, 3, -150})->AddComponent<ContactRecorder>();
        auto* rb = notes->GetComponent<Rigidbody>();
        rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        rb->SetVelocity(c.velocity);
        s.Steps(40);
        EXPECT_GT(rb->position().y, 0.f) << c.name;
        // This has to stop the test, since the lines below read the first note.
        ASSERT_FALSE(notes->notes.empty()) << c.name;
        EXPECT_EQ(notes->notes[0].what, "enter") << c.name;
        // 12 is the layer given to the ground box, so the first contact was with the ground.
        EXPECT_EQ(notes->notes[0].layer, 12) << c.name;
        (void)ground;
    }
}

TEST(Rigidbody, WithoutContinuousDetectionTheSameBallPassesThrough) {
    // The case above is only meaningful if discrete stepping would miss it.
    PhysicsTestScene s;
    s.Box("Fairway", {0, -0.05f, 0}, {400, 0.1f, 400}, 12);
    auto* rb = s.Ball("Ball", {0, 3, 0})->GetComponent<Rigidbody>();
    // Leaving gravity aside, the centre goes 3, 1.6, 0.2, -1.2 in three steps, so no step ends
    // with it inside the slab between -0.1 and 0.
    rb->SetVelocity({0, -70, 0});
    s.Steps(10);
    EXPECT_LT(rb->position().y, -1.f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndSwitchToDynamic) {
    PhysicsTestScene s;
    s.Box("Fairway", {0, -0.5f, 0}, {40, 1, 40}, 12);
    GameObject* ball = s.Ball("Ball", {0, 1, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    s.Steps(20);
    EXPECT_EQ(ball->transform().position(), Vector3(0, 1, 0));  // no gravity on the tee
    // While the body is kinematic the transform leads, and the body takes over the new place at
    // the next step.
    ball->transform().SetPosition({2, 1, 0});
    s.Steps(1);
    EXPECT_EQ(rb->position(), Vector3(2, 1, 0));

    rb->SetIsKinematic(false);
    rb->SetVelocity({0, 0, 10});
    s.Steps(5);
    // Five steps at 10 units per second cover about 1 unit, and 0.9 leaves some tolerance.
    EXPECT_GT(ball->transform().position().z, 0.9f);
    EXPECT_LT(ball->transform().position().y, 1.f);
}

TEST(Rigidbody, MovingADynamicBodyByCodeTeleportsIt) {
    PhysicsTestScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(5);
    ball->transform().SetPosition({5, 20, 5});
    s.Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 20.f, 0.1f);
    // The teleport keeps the velocity. Six steps of gravity give about -1.18, while a velocity
    // reset by the move would be only about -0.2 after the one step since.
    EXPECT_LT(rb->velocity().y, -1.f);  // it keeps falling from there
}

TEST(Rigidbody, SleepHoldsTheBodyUntilItIsWokenOrGivenAVelocity) {
    PhysicsTestScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(3);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Sleep clears the velocity as well as stopping the motion, so a body woken later starts from
    // rest.
    EXPECT_EQ(rb->velocity(), Vector3());
    Vector3 at = ball->transform().position();
    s.Steps(20);
    EXPECT_EQ(ball->transform().position(), at);
    rb->SetVelocity({});  // a zero velocity leaves it asleep
    EXPECT_TRUE(rb->IsSleeping());
    rb->SetVelocity({1, 0, 0});
    EXPECT_FALSE(rb->IsSleeping());
    s.Steps(1);
    EXPECT_GT(ball->transform().position().x, at.x);

    rb->Sleep();
    rb->WakeUp();
    s.Steps(1);
    EXPECT_LT(ball->transform().position().y, at.y);
}

TEST(Rigidbody, SettingsAndVelocitySurviveLeavingTheWorld) {
    PhysicsTestScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 4});
    EXPECT_EQ(s.physics().BodyCount(), 1u);
    ball->SetActive(false);
    EXPECT_EQ(s.physics().BodyCount(), 0u);
    // The velocity can still be read while the body is out of the world, and the same value goes
    // back in when the object is activated again.
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 4));
    ball->SetActive(true);
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().z, 4.f, 1e-4f);
    // One step at 4 units per second is 4 * 0.02 = 0.08.
    EXPECT_NEAR(ball->transform().position().z, 0.08f, 1e-4f);
}

TEST(Rigidbody, ABodyWithoutAColliderIsAPointMassThatTouchesNothing) {
    PhysicsTestScene s;
    s.Box("Fairway", {0, -0.5f, 0}, {40, 1, 40}, 12);
    GameObject* g = s.world.CreateGameObject("Point");
    g->transform().SetPosition({0, 0.5f, 0});
    auto* notes = g->AddComponent<ContactRecorder>();
    g->AddComponent<Rigidbody>();
    s.Steps(30);
    // The box reaches from y = -1 to 0, so below -1 the point has gone right through it. In 30
    // steps it falls about 1.82 from 0.5.
    EXPECT_LT(g->transform().position().y, -1.f);
    EXPECT_TRUE(notes->notes.empty());
    // A collider added later becomes its shape.
    g->transform().SetPosition({0, 0.5f, 0});
    // Moving the transform keeps the velocity, so the speed of the first fall is cleared before
    // the second one.
    g->GetComponent<Rigidbody>()->SetVelocity({});
    g->AddComponent<SphereCollider>()->SetRadius(0.1f);
    s.Steps(30);
    // The sphere comes to rest with its centre one radius, 0.1, above the surface at y = 0.
    EXPECT_NEAR(g->transform().position().y, 0.1f, 0.01f);
    EXPECT_EQ(notes->Count("enter"), 1);
}

// Between shots the course sleeps and the next ball waits, held still on the
// tee inside the tee's trigger, for seconds at a time; each way the world can
// be woken from there must still work after such a wait.
TEST(Rigidbody, ACourseAsleepWithAHeldBallWakesToEveryChange) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // get both objects as arguments.
        void (*wake)(Rigidbody& resting, GameObject& held);
        bool restingMoves;        // the ball asleep on the fairway
        Vector3 heldAt;           // where the held ball is after the wake
        int triggerExits;         // heard by the held ball
        bool heldVelocityIsZero;  // its velocity a step after the wake
    };
    const Vector3 tee{0, 0.1f, 3};
    const Case cases[] = {
        {"nothing", [](Rigidbody&, GameObject&) {}, false, tee, 0, true},
        {"a push on the resting ball",
         [](Rigidbody& r, GameObject&) {
             r.AddForce({0, 0, 0.5f}, ForceMode::Impulse);
         },
         true, tee, 0, true},
        {"the held ball set down on the resting one",
         [](Rigidbody&, GameObject& h) {
             h.transform().SetPosition({0, 0.1f, 0.15f});
         },
         true,
         {0, 0.1f, 0.15f},
         1,
         true},
        {"the held ball moved off the tee",
         [](Rigidbody&, GameObject& h) {
             h.transform().SetPosition({3, 0.1f, 3});
         },
         false,
         {3, 0.1f, 3},
         1,
         true},
        {"the held ball let go",
         [](Rigidbody&, GameObject& h) { h.GetComponent<Rigidbody>()->SetIsKinematic(false); },
         false, tee, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene s;
        s.Box("Fairway", {0, -0.5f, 0}, {20, 1, 20}, 12);
        // The trigger spans y from 0 to 1 and z from 2.5 to 3.5, so the held ball starts inside
        // it, and both places it is moved to lie outside.
        s.Box("Tee", {0, 0.5f, 3}, {1, 1, 1}, 0, "Untagged", true);
        GameObject* resting = s.Ball("Resting", {0, 0.1f, 0});
        auto* rb = resting->GetComponent<Rigidbody>();
        GameObject* held = s.Ball("Held", {0, 0.1f, 3});
        auto* heldBody = held->GetComponent<Rigidbody>();
        heldBody->SetIsKinematic(true);
        auto* notes = held->AddComponent<ContactRecorder>();
        s.Steps(5);
        rb->Sleep();
        s.Steps(200);  // four seconds of a quiet course
        ASSERT_TRUE(rb->IsSleeping());
        // The enter is heard once, and the long wait inside the trigger must not repeat it.
        ASSERT_EQ(notes->Count("trigger-enter"), 1);
        const Vector3 restingAt = resting->transform().position();

        c.wake(*rb, *held);
        s.Steps(1);
        // A kinematic body's velocity is its last step's motion.
        if (c.heldVelocityIsZero) {
            s.Steps(1);
            EXPECT_EQ(heldBody->velocity(), Vector3());
        } else {
            EXPECT_LT(heldBody->velocity().y, 0.f);
        }
        s.Steps(10);
        // The comparison is exact because a sleeping body must not shift at all, even by a
        // rounding error.
        EXPECT_EQ(resting->transform().position() != restingAt, c.restingMoves);
        if (c.heldVelocityIsZero) {
            EXPECT_EQ(held->transform().position(), c.heldAt);
        }
        EXPECT_EQ(notes->Count("trigger-exit"), c.triggerExits);
    }
}
