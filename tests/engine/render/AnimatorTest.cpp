/*
 * Plays short hand-made clips through the state-machine Animator and the by-name Animation, and
 * checks states, clip times, animated values and delivered events. Clip and Ev build the data,
 * BoxController joins the clips into one layer, and the fixture hangs it on a box with a child
 * lid. Run steps the world in 0.01 s frames; as the clips advance, their events reach the Relay on
 * the same object, which writes them into a journal. Comparing the journal checks the order and
 * the number of events together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Animation.h"
#include "engine/render/AnimationBindings.h"
#include "engine/render/Animator.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// An animation-event relay: writes each event's name and parameter.
class Relay : public Cloneable<Relay>, public IAnimationEventReceiver {
public:
    // The journal is borrowed, not owned, and without one the events are dropped.
    explicit Relay(Journal* j = nullptr) : j_(j) {}
    void OnAnimationEvent(const AnimationEvent& e) override {
        if (j_) j_->push_back(e.functionName + "(" + std::to_string(e.intParameter) + ")");
    }

private:
    Journal* j_;
};

// The clip starts without tracks; callers that animate a value add them to the returned clip.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->events = std::move(events);
    return c;
}

// The time is in seconds from the start of the clip, not a fraction of it: 0.25 in the 0.5 s Open
// clip is its middle.
AnimationEvent Ev(float t, std::string name, int arg = 0) {
    AnimationEvent e;
    e.time = t;
    e.functionName = std::move(name);
    e.intParameter = arg;
    return e;
}

// A reward box: Idle -> (bool isFirstOpen) First_Open -> (exit) Open_Idle;
// (trigger "Shake") from any state -> Shake; bool isOutro -> Outro.
std::shared_ptr<AnimatorController> BoxController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isFirstOpen", AnimatorParameter::Type::Bool, 0},
                     {"isOutro", AnimatorParameter::Type::Bool, 0},
                     {"Shake", AnimatorParameter::Type::Trigger, 0}};
    AnimatorLayer base;
    // The machine starts in Land and moves on to Idle when that clip has run once.
    base.defaultState = "Land";
    auto land = Clip("Land", 1, false, {Ev(0.8f, "OnAnimNotify", 3), Ev(1.f, "OnAnimNotify", 0)});
    // The path names the child object, whose height goes from 10 to 0 over the one second of the
    // clip.
    land->tracks.push_back({"Lid", "localPosition.y", {{0, 10}, {1, 0}}});
    auto firstOpen = Clip("First_Open", 0.5f, false, {Ev(0.5f, "OnAnimNotify", 1)});
    auto open = Clip("Open", 0.5f, false, {Ev(0.25f, "OnAnimNotify", 1)});
    auto idle = Clip("Idle", 2, true, {Ev(0, "Tick", 0), Ev(1, "Tick", 1)});
    auto outro = Clip("Outro", 1, false, {Ev(0.5f, "OnAnimNotify", 4), Ev(1, "OnAnimNotify", 2)});
    auto shake = Clip("Shake", 0.2f, false);
    // A transition with no conditions followed by true, 1 is taken when the clip has played
    // through once. Outro has no way out of its own, so it stays, and no transition leads to Open,
    // which is reached only through Play.
    base.states = {
        {"Land", land, 1, {{"Idle", {}, true, 1}}},
        {"Idle", idle, 1, {{"First_Open", {{"isFirstOpen", AnimatorCondition::Mode::If}}}}},
        {"First_Open", firstOpen, 1, {{"Idle", {}, true, 1}}},
        {"Open", open, 1, {{"Idle", {}, true, 1}}},
        {"Outro", outro, 1, {}},
        {"Shake", shake, 1, {{"Idle", {}, true, 1}}},
    };
    // These are tested whatever the current state is. Both use the same condition mode, but
    // isOutro is a bool and stays set, while Shake is a trigger and is cleared when its transition
    // is taken.
    base.anyStateTransitions = {{"Outro", {{"isOutro", AnimatorCondition::Mode::If}}},
                                {"Shake", {{"Shake", AnimatorCondition::Mode::If}}}};
    c->layers.push_back(base);
    return c;
}

class Animators : public ::testing::Test {
protected:
    Animators() : scope(world) {
        world.log.echoToStderr = false;
        box = world.CreateGameObject("Box");
        lid = world.CreateGameObject("Lid", box);
        box->AddComponent<Relay>(&journal);
        animator = box->AddComponent<Animator>();
        animator->controller = BoxController();
    }
    // Adding a half before the cast rounds to the nearest frame. Without it, a product that lands
    // just under a whole number, as 0.01f * 100 may, would lose a frame.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 100 + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(0.01f);
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    float Time() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    World world;
    // Declared after world because it is built from it, and members are initialised in the order
    // of declaration.
    World::Scope scope;
    Journal journal;
    GameObject* box = nullptr;
    GameObject* lid = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animators, EventsReachTheRelayInTimeOrderAcrossStates) {
    Run(1.5f);  // land, then idle
    // Land's events come at 0.8 s and 1 s, then Idle starts with its event at 0. Only half a
    // second of Idle has passed, so its tick at 1 s is not due.
    EXPECT_EQ(journal, (Journal{"OnAnimNotify(3)", "OnAnimNotify(0)", "Tick(0)"}));
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(lid->transform().localPosition().y, 0);

    journal.clear();
    animator->SetBool("isFirstOpen", true);
    Run(0.01f);
    EXPECT_EQ(State(), "First_Open");
    // Left set, the bool would open the box again as soon as First_Open returned to Idle.
    animator->SetBool("isFirstOpen", false);
    Run(0.6f);
    EXPECT_EQ(journal, (Journal{"OnAnimNotify(1)", "Tick(0)"}));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(Animators, ALoopDeliversItsEventsEveryRound) {
    animator->Play("Idle");
    Run(4.5f);  // rounds at 0, 2, 4; mid-round ticks at 1, 3
    EXPECT_EQ(journal, (Journal{"Tick(0)", "Tick(1)", "Tick(0)", "Tick(1)", "Tick(0)"}));
    EXPECT_NEAR(Time(), 2.25f, 1e-3);  // 4.5 s of a 2 s loop: 2.25 rounds
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(Animators, PlayJumpsToAStateAtANormalisedTime) {
    Run(0.1f);
    journal.clear();
    EXPECT_TRUE(animator->Play("Open", 0, 0.6f));
    // Play switches the state at once, before any frame has run.
    EXPECT_EQ(State(), "Open");
    EXPECT_NEAR(Time(), 0.6f, 1e-5);
    Run(0.1f);
    EXPECT_TRUE(journal.empty());  // its event at 0.5 of the clip was before 0.6
    // 0.1 s of a 0.5 s clip is 0.2 of its length, so the time goes from 0.6 to 0.8.
    EXPECT_NEAR(Time(), 0.8f, 1e-3);

    // Played again from the start: the event comes.
    animator->Play("Open", 0, 0);
    Run(0.3f);
    EXPECT_EQ(journal, Journal{"OnAnimNotify(1)"});
    // An unknown state is reported by the result, and the current one keeps playing.
    EXPECT_FALSE(animator->Play("NoSuchState"));
    EXPECT_EQ(State(), "Open");
}

TEST_F(Animators, NormalisedTimePassesOneWhenAClipEnds) {
    animator->Play("Outro");
    Run(1.5f);
    EXPECT_EQ(State(), "Outro");
    // The time of a clip that does not loop is not held at 1: 1.5 s of a 1 s clip reads 1.5, and
    // its events do not come again.
    EXPECT_NEAR(Time(), 1.5f, 1e-3);
    EXPECT_EQ(journal, (Journal{"OnAnimNotify(4)", "OnAnimNotify(2)"}));  // once each
}

TEST_F(Animators, TriggersAreUsedUpBoolsStay) {
    Run(1.5f);
    animator->SetTrigger("Shake");
    // A trigger that has been set but not used yet reads as true through GetBool.
    EXPECT_TRUE(animator->GetBool("Shake"));
    Run(0.01f);
    EXPECT_EQ(State(), "Shake");
    EXPECT_FALSE(animator->GetBool("Shake"));
    // Longer than the 0.2 s Shake clip, so the state has had time to return to Idle.
    Run(0.3f);
    EXPECT_EQ(State(), "Idle");  // not shaken again

    animator->SetBool("isOutro", true);
    Run(0.01f);
    EXPECT_EQ(State(), "Outro");
    Run(0.5f);
    EXPECT_EQ(State(), "Outro");  // the any-state transition does not restart itself
    EXPECT_TRUE(animator->GetBool("isOutro"));

    world.log.StartCapture();
    animator->SetBool("nothing", true);
    EXPECT_TRUE(world.log.Contains("Parameter 'nothing' does not exist."));
}

TEST_F(Animators, DisabledAnimatorHoldsStill) {
    Run(0.5f);
    float t = Time();
    animator->SetEnabled(false);
    Run(1);
    EXPECT_FLOAT_EQ(Time(), t);
    animator->SetEnabled(true);
    Run(0.1f);
    EXPECT_GT(Time(), t);
}

TEST_F(Animators, EventThatDeactivatesItsObjectStopsTheRest) {
    // A relay that switches the box off at the first event.
    class Closer : public Cloneable<Closer>, public IAnimationEventReceiver {
    public:
        void OnAnimationEvent(const AnimationEvent&) override { gameObject().SetActive(false); }
    };
    box->AddComponent<Closer>();
    Run(1.5f);
    // The event at 0.8 s is still recorded, but the one at 1 s never comes because the box is
    // inactive by then.
    EXPECT_EQ(journal, Journal{"OnAnimNotify(3)"});
    EXPECT_FALSE(box->activeSelf());
}

TEST(LegacyAnimation, PlayByNameRestartsAndStopsAtTheEnd) {
    World world;
    World::Scope scope(world);
    world.log.echoToStderr = false;
    Journal journal;
    GameObject* g = world.CreateGameObject("Tab");
    g->AddComponent<Relay>(&journal);
    auto* anim = g->AddComponent<Animation>();
    auto active = Clip("Active", 0.5f, false, {Ev(0.5f, "Done")});
    // The scale swells from 1 to 1.2 at 0.25 s and is back at 1 when the clip ends at 0.5 s.
    active->tracks.push_back({"", "localScale.x", {{0, 1}, {0.25f, 1.2f}, {0.5f, 1}}});
    anim->AddClip(active);
    // Registers a handler under a property name, so a track with that name calls it with the
    // sampled value instead of changing the transform.
    AnimationBindings::Of(world).Register("custom", [&](GameObject&, float v) {
        journal.push_back("custom " + std::to_string(static_cast<int>(v)));
    });
    auto custom = Clip("Custom", 1, false);
    // Both keys hold 7, so the handler gets 7 at whatever time the clip is sampled.
    custom->tracks.push_back({"", "custom", {{0, 7}, {1, 7}}});
    anim->AddClip(custom);

    EXPECT_TRUE(anim->Play("Active"));
    // 25 frames of 0.01 s reach the middle key, where the scale peaks.
    for (int i = 0; i < 25; ++i) world.Step(0.01f);
    EXPECT_NEAR(g->transform().localScale().x, 1.2f, 1e-4);
    EXPECT_TRUE(anim->IsPlaying("Active"));
    // 55 frames in all pass the end of the clip. Playback stops there, with the last key applied
    // and the event at the very end delivered once.
    for (int i = 0; i < 30; ++i) world.Step(0.01f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);
    EXPECT_EQ(journal, Journal{"Done(0)"});

    EXPECT_FALSE(anim->Play("Missing"));
    anim->Play("Custom");
    world.Step(0.01f);
    EXPECT_EQ(journal.back(), "custom 7");
}

}  // namespace
