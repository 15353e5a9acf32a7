/*
 * Checks when physics reports that a contact begins or ends, for solid collisions and for
 * triggers, with bodies that bounce, rest, sleep, are moved by code or are switched off. A
 * ContactRecorder on an object writes down each callback it gets, along with the other object's
 * name, tag and layer and the step number. The tests run the world for a set time or until a note
 * appears, then compare the notes in order. Time is simulated in fixed steps, so the expected
 * moments can be worked out from the fall.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestScene.h"

using namespace Engine;

namespace {

// Drops a bouncy ball on a fairway box and steps until it comes back down.
struct BounceScene : PhysicsTestScene {
    // A box 1 high centred at -0.5 has its top at y = 0, so heights in these tests count from the
    // ground. The ball's centre starts at 2 and its radius is 0.1, which leaves 1.9 to fall.
    GameObject* ground = Box("Fairway", {0, -0.5f, 0}, {20, 1, 20}, 12, "Ground");
    GameObject* ball = Ball("Ball", {0, 2, 0});
    // Members are initialised in order of declaration, so the recorders must come after the
    // objects they are added to.
    ContactRecorder* ballNotes = ball->AddComponent<ContactRecorder>();
    ContactRecorder* groundNotes = ground->AddComponent<ContactRecorder>();
    BounceScene() {
        ground->GetComponent<BoxCollider>()->SetBounciness(0.8f);
        ball->GetComponent<SphereCollider>()->SetBounciness(0.8f);
    }
};

}  // namespace

TEST(ContactEvents, ADroppedBallBeginsOnTheFairwayLayerAndEndsOnTheBounce) {
    BounceScene s;
    // Goes one physics step at a time and stops at the first exit, or after three seconds.
    ASSERT_TRUE(s.world.RunUntil([&] { return s.ballNotes->Count("exit") > 0; }, 3.f,
                                 s.world.time.fixedDeltaTime));

    // Fatal on purpose: the lines below index the first two notes.
    ASSERT_GE(s.ballNotes->notes.size(), 2u);
    const auto& first = s.ballNotes->notes[0];
    EXPECT_EQ(first.what, "enter");
    EXPECT_EQ(first.other, "Fairway");
    EXPECT_EQ(first.tag, "Ground");
    EXPECT_EQ(first.layer, 12);
    // About 0.6 s of fall from 1.9 m to the touch.
    EXPECT_NEAR(first.step * 0.02f, 0.62f, 0.06f);
    // The normal points from the ground to the ball.
    EXPECT_NEAR(s.ballNotes->lastNormal.y, 1.f, 1e-3f);

    const auto& second = s.ballNotes->notes[1];
    EXPECT_EQ(second.what, "exit");
    EXPECT_EQ(second.layer, 12);
    EXPECT_GT(second.step, first.step);
    EXPECT_GT(s.ball->GetComponent<Rigidbody>()->velocity().y, 0.f);  // on its way up

    // The ground is told too, with the ball's tag and layer.
    ASSERT_EQ(s.groundNotes->notes.size(), 2u);
    EXPECT_EQ(s.groundNotes->notes[0].what, "enter");
    EXPECT_EQ(s.groundNotes->notes[0].other, "Ball");
    EXPECT_EQ(s.groundNotes->notes[0].tag, "Ball");
    EXPECT_EQ(s.groundNotes->notes[0].layer, 0);
    EXPECT_EQ(s.groundNotes->notes[1].what, "exit");
}

TEST(ContactEvents, ABallThatComesToRestStaysInContactWithOneBeginPerLanding) {
    BounceScene s;
    // Only the ground loses its bounce; the ball keeps 0.8.
    s.ground->GetComponent<BoxCollider>()->SetBounciness(0);
    s.world.RunFor(4.f, 0.02f);
    auto* rb = s.ball->GetComponent<Rigidbody>();
    // At rest the centre lies one radius, 0.1, above the ground's top.
    EXPECT_NEAR(rb->position().y, 0.1f, 0.01f);
    // Each landing but the last has been ended by a bounce, so enters lead exits by one.
    EXPECT_EQ(s.ballNotes->Count("enter"), s.ballNotes->Count("exit") + 1);
    EXPECT_EQ(s.ballNotes->notes.back().what, "enter");
    // Asleep or not, a resting ball keeps its contact.
    rb->Sleep();
    s.Steps(20);
    EXPECT_EQ(s.ballNotes->notes.back().what, "enter");
}

TEST(ContactEvents, TheOutOfBoundsTriggerIsEnteredAndLeftWithoutStoppingTheBall) {
    PhysicsTestScene s;
    // The area spans y from 1.5 to 2.5. A ball of radius 0.1 touches it with its centre at 2.6 and
    // is clear of it at 1.4, hence the check for less than 1.5 below.
    GameObject* ob = s.Box("OBArea", {0, 2, 0}, {10, 1, 10}, 0, "OBArea", true);
    GameObject* ball = s.Ball("Ball", {0, 4, 0});
    auto* ballNotes = ball->AddComponent<ContactRecorder>();
    auto* obNotes = ob->AddComponent<ContactRecorder>();

    s.world.RunUntil([&] { return ballNotes->Count("trigger-exit") > 0; }, 3.f, 0.02f);
    ASSERT_EQ(ballNotes->notes.size(), 2u);
    EXPECT_EQ(ballNotes->notes[0].what, "trigger-enter");
    EXPECT_EQ(ballNotes->notes[0].tag, "OBArea");
    EXPECT_EQ(ballNotes->notes[1].what, "trigger-exit");
    EXPECT_LT(ball->transform().position().y, 1.5f);  // fell straight through
    ASSERT_EQ(obNotes->notes.size(), 2u);
    EXPECT_EQ(obNotes->notes[0].what, "trigger-enter");
    EXPECT_EQ(obNotes->notes[0].tag, "Ball");
}

TEST(ContactEvents, AKinematicBallOnTheTeeStillEntersATrigger) {
    PhysicsTestScene s;
    // Spans z from 3 to 7, so the ball at the origin starts well outside.
    GameObject* water = s.Box("Water", {0, 0, 5}, {4, 2, 4}, 4, "Untagged", true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* notes = ball->AddComponent<ContactRecorder>();
    (void)water;
    // Shows that nothing is reported before the overlap, so the single note later comes from the
    // move.
    s.Steps(2);
    EXPECT_TRUE(notes->notes.empty());
    ball->transform().SetPosition({0, 0, 5});  // carried there by code
    s.Steps(2);
    ASSERT_EQ(notes->notes.size(), 1u);
    EXPECT_EQ(notes->notes[0].what, "trigger-enter");
    EXPECT_EQ(notes->notes[0].layer, 4);
}

TEST(ContactEvents, AStaticTriggerMovedOverASleepingBallIsEnteredAndLeft) {
    PhysicsTestScene s;
    s.Box("Fairway", {0, -0.5f, 0}, {20, 1, 20}, 12);
    GameObject* ball = s.Ball("Ball", {0, 0.1f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    // Starts at z from 7 to 9, away from the ball, and is centred on it after the move.
    GameObject* water = s.Box("Water", {0, 0, 8}, {2, 2, 2}, 4, "Untagged", true);
    auto* notes = ball->AddComponent<ContactRecorder>();
    s.Steps(5);
    rb->Sleep();
    s.Steps(2);
    // Without this check the test could pass with a ball that was awake all along.
    ASSERT_TRUE(rb->IsSleeping());
    water->transform().SetPosition({0, 0, 0});  // slid over the ball by code
    s.Steps(2);
    EXPECT_EQ(notes->Count("trigger-enter"), 1);
    water->transform().SetPosition({0, 0, 8});
    s.Steps(2);
    EXPECT_EQ(notes->Count("trigger-exit"), 1);
    EXPECT_TRUE(rb->IsSleeping());  // a trigger wakes nothing
}

TEST(ContactEvents, ACollisionCountsOnlyWhenADynamicBodyTakesPart) {
    PhysicsTestScene s;
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 12);
    // Its underside is at -0.1, a tenth inside the ground, which makes a pair of two static
    // shapes.
    GameObject* wall = s.Box("Wall", {0, 0.4f, 0}, {1, 1, 1}, 13);  // overlaps the ground
    auto* groundNotes = ground->AddComponent<ContactRecorder>();
    // Its lowest point is at -0.05, so it overlaps the ground as well, but as a kinematic body.
    GameObject* kin = s.Ball("Kinematic", {0, 0.05f, 3});  // resting in the ground
    kin->GetComponent<Rigidbody>()->SetIsKinematic(true);
    (void)wall;
    s.Steps(5);
    EXPECT_TRUE(groundNotes->notes.empty());
}

TEST(ContactEvents, AColliderThatLeavesTheWorldEndsItsContactsQuietly) {
    BounceScene s;
    s.ground->GetComponent<BoxCollider>()->SetBounciness(0);
    s.world.RunFor(2.f, 0.02f);
    ASSERT_EQ(s.ballNotes->notes.back().what, "enter");
    size_t before = s.ballNotes->notes.size();

    // Put to sleep first, so the fall below also shows that losing the ground wakes the ball.
    s.ball->GetComponent<Rigidbody>()->Sleep();
    s.ground->SetActive(false);
    s.Steps(20);
    EXPECT_EQ(s.ballNotes->notes.size(), before);      // no exit for a vanished ground
    EXPECT_LT(s.ball->transform().position().y, 0.f);  // and nothing holds the ball up

    // The ball has been falling for 0.4 s; its speed must go before it is placed above the ground
    // again.
    s.ball->GetComponent<Rigidbody>()->SetVelocity({});
    s.ball->transform().SetPosition({0, 0.5f, 0});
    s.ground->SetActive(true);
    s.world.RunFor(1.f, 0.02f);
    EXPECT_EQ(s.ballNotes->notes.back().what, "enter");
    EXPECT_EQ(s.ballNotes->notes.back().layer, 12);
}

namespace {
// Switches the other object off from inside its callback.
class Disabler : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { c.gameObject->SetActive(false); }
};
}  // namespace

TEST(ContactEvents, ACallbackMayDeactivateTheOtherObject) {
    BounceScene s;
    s.ball->AddComponent<Disabler>();
    s.ground->AddComponent<Disabler>();
    // The fall takes about 0.62 s, so the first touch lies well inside this time.
    s.world.RunFor(1.5f, 0.02f);
    // Whichever side hears first switches the other off before its turn.
    EXPECT_EQ(s.ballNotes->Count("enter") + s.groundNotes->Count("enter"), 1);
    // Exactly one of the two must be off, and with it one collider has left the world.
    EXPECT_NE(s.ball->activeSelf(), s.ground->activeSelf());
    EXPECT_EQ(s.physics().ColliderCount(), 1u);
}

TEST(ContactEvents, TwoWorldsKeepTheirOwnContacts) {
    BounceScene a;
    World other;
    {
        // Makes the other world the current one while its object is built; the block closes it
        // before the first world runs.
        World::Scope scope(other);
        GameObject* g = other.CreateGameObject("Far");
        g->AddComponent<BoxCollider>();
    }
    a.world.RunFor(1.f, 0.02f);
    // The first touch comes at about 0.62 s, and after one second the ball is still in the air
    // from that bounce, so a single enter is expected.
    EXPECT_EQ(a.ballNotes->Count("enter"), 1);
    EXPECT_EQ(other.GetSystem<PhysicsWorld>().ColliderCount(), 1u);
    EXPECT_EQ(a.physics().ColliderCount(), 2u);
}
