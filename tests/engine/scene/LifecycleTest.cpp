/*
 * Pins down when a World calls its components and when objects come and go: creation, activation,
 * physics catch-up, deferred destruction, copying, lookups and the order of per-frame calls. Probe
 * and Caller write their callbacks into a journal owned by the test, which then makes a change,
 * steps the world and compares the journal with an exact list. Because those lists are exact, a
 * test that cares only about later events clears the journal after its setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Records every callback it receives into a shared journal.
class Probe : public Cloneable<Probe> {
public:
    // The defaults let tests that only count calls add a Probe without a journal.
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string id = "p")
        : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Only the first Update is noted, so the journal shows where it falls in the order without
        // growing each frame; the counter takes them all. FixedUpdate does the same.
        if (updates == 1) Note("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        // Read inside the physics step, where deltaTime gives the fixed step length and not the
        // length of the frame.
        fixedDelta = Time::deltaTime();
        if (fixedUpdates == 1) Note("FixedUpdate");
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    float fixedDelta = 0;
    int value = 0;

private:
    void Note(const char* what) {
        // The journal pointer is borrowed and may be null; whoever passes one must keep it alive
        // as long as the probe can be called.
        if (journal_) journal_->push_back(id_ + ":" + what);
    }
    std::vector<std::string>* journal_;
    std::string id_;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, CreationStepRunsInsideAddComponentThenStartBeforeFirstUpdate) {
    Journal j;  // outlives the world, which tells the probes it is going
    World world;
    GameObject* g = world.CreateGameObject("g");
    g->AddComponent<Probe>(&j);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
    // One frame of 0.02 s holds exactly one physics step, so FixedUpdate shows up once, after
    // Start and ahead of Update.
    world.Step(0.02f);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    Journal j;  // outlives the world, which tells the probes it is going
    World world;
    GameObject* g = world.CreateGameObject("g");
    g->SetActive(false);
    // Added to an inactive object, the component exists and can be reached by pointer, but even
    // Awake is held back.
    auto* p = g->AddComponent<Probe>(&j);
    world.RunFrames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(p->updates, 0);
    // Awake and OnEnable run inside this call. Start is absent from the journal because no frame
    // is stepped afterwards.
    g->SetActive(true);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
    g->SetActive(false);
    EXPECT_EQ(j.back(), "p:OnDisable");
}

TEST(Lifecycle, ChildFollowsParentActivity) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent);
    auto* p = child->AddComponent<Probe>();
    parent->SetActive(false);
    // The child's own flag is untouched by the parent; only its activity in the hierarchy changes,
    // so it comes back by itself when the parent does.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    world.RunFrames(2);
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(p->updates, 2);
}

TEST(Lifecycle, DisabledComponentGetsNoCallsButStaysAttached) {
    World world;
    GameObject* g = world.CreateGameObject("g");
    auto* p = g->AddComponent<Probe>();
    p->SetEnabled(false);
    world.RunFrames(5);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(g->GetComponent<Probe>(), p);
    p->SetEnabled(true);
    world.RunFrames(1);
    EXPECT_EQ(p->updates, 1);
}

// After the given number of frames of delta seconds each, expectedFixed is how many physics steps
// must have run in total.
struct StepCase {
    float delta;
    int frames;
    int expectedFixed;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, PhysicsStepsCatchUpWithGameTime) {
    const StepCase c = GetParam();
    World world;
    auto* p = world.CreateGameObject("g")->AddComponent<Probe>();
    world.RunFrames(c.frames, c.delta);
    EXPECT_EQ(p->fixedUpdates, c.expectedFixed);
    // Update and LateUpdate run once per frame however many physics steps that frame needs,
    // including none.
    EXPECT_EQ(p->updates, c.frames);
    EXPECT_EQ(p->lateUpdates, c.frames);
    if (c.expectedFixed > 0) {
        EXPECT_FLOAT_EQ(p->fixedDelta, 0.02f);
    }
}

// The expected count is the elapsed time divided by the 0.02 s step, rounded down. Four frames of
// 0.05 s make 0.2 s and 10 steps; three of 0.01 s make 0.03 s, so 1 step with 0.01 s left over.
// The 1 s frame counts as 1/3 s, and 0.333 / 0.02 = 16.7 gives 16.
INSTANTIATE_TEST_SUITE_P(Deltas, FixedSteps,
                         ::testing::Values(StepCase{0.02f, 50, 50},       // one per frame
                                           StepCase{1.f / 60.f, 60, 50},  // 1 s of 60 fps
                                           StepCase{0.05f, 4, 10},        // 2.5 per frame
                                           StepCase{0.01f, 3, 1},         // every other frame
                                           StepCase{1.f, 1, 16}));        // clamped at 1/3 s

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    Journal j;  // outlives the world, which tells the probes it is going
    World world;
    GameObject* g = world.CreateGameObject("g");
    GameObject* child = world.CreateGameObject("child", g);
    g->AddComponent<Probe>(&j, "parent");
    child->AddComponent<Probe>(&j, "child");
    // A Ref turns false once its object is gone, so it can be tested after the step, when the raw
    // pointers may no longer be used.
    Ref<GameObject> ref = g;
    Ref<GameObject> childRef = child;
    world.Step(0.02f);
    j.clear();

    struct Killer : Component {
        GameObject* victim = nullptr;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            world().Destroy(victim);
            // Destroy only marks the object here: its components can still be reached for the rest
            // of this Update.
            sawVictimAfterDestroy = victim->GetComponent<Probe>() != nullptr;
            // Dropped at once because the object is gone after this frame and the next Update
            // would otherwise use a dead pointer.
            victim = nullptr;
        }
    };
    auto* killer = world.CreateGameObject("killer")->AddComponent<Killer>();
    killer->victim = g;
    world.Step(0.02f);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("g"), nullptr);
    // Every component is disabled before any is told it is destroyed.
    EXPECT_EQ(
        j, (Journal{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    World world;
    GameObject* g = world.CreateGameObject("g");
    Ref<GameObject> ref = g;
    world.Destroy(g, 0.5f);
    // The delay is 0.5 s: 0.4 s of game time falls short of it, and the further 0.2 s below passes
    // it.
    world.RunFor(0.4f, 0.05f);
    EXPECT_TRUE(ref);
    world.RunFor(0.2f, 0.05f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    World world;
    GameObject* g = world.CreateGameObject("g");
    auto* p = g->AddComponent<Probe>();
    Ref<Probe> ref = p;
    // Passing a component and not its object removes just that component, again once the frame is
    // stepped.
    world.Destroy(p);
    world.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_NE(world.Find("g"), nullptr);
}

TEST(Lifecycle, InstantiateCopiesTheTreeAndWakesTheCopy) {
    Journal j;  // outlives the world, which tells the probes it is going
    World world;
    GameObject* original = world.CreateGameObject("Ball");
    original->tag = "Ball";
    original->layer = 9;
    auto* p = original->AddComponent<Probe>(&j, "orig");
    p->value = 42;
    world.CreateGameObject("Trail", original);
    // The original's own Awake and OnEnable carry the same "orig" id as the copy's will, so they
    // must be dropped before copying.
    j.clear();

    GameObject* copy = world.Instantiate(*original, {.position = Vector3{1, 2, 3}});
    EXPECT_EQ(copy->name, "Ball(Clone)");
    EXPECT_EQ(copy->tag, "Ball");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    // Children are copied along, and only the root's name gets the "(Clone)" suffix.
    ASSERT_NE(copy->Find("Trail"), nullptr);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->value, 42);
    EXPECT_EQ(j, (Journal{"orig:Awake", "orig:OnEnable"}));  // the copy's own callbacks

    j.clear();
    // A copy made inactive isn't woken, so its Awake waits like that of any component on an
    // inactive object.
    GameObject* hidden = world.Instantiate(*original, {.active = false});
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, LookupsFindActiveObjectsInOrder) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    GameObject* c = world.CreateGameObject("c", b);
    a->AddComponent<Probe>();
    auto* pc = c->AddComponent<Probe>();
    c->tag = "FieldGuide";
    a->SetActive(false);
    // The Probe on a comes first in the hierarchy but is skipped, since a is inactive; passing
    // true below counts it as well.
    EXPECT_EQ(world.FindObjectOfType<Probe>(), pc);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(world.FindWithTag("FieldGuide"), c);
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), pc);
    // The search upward begins at the object itself, so c finds its own Probe.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), pc);
    EXPECT_EQ(world.Find("c"), c);
    EXPECT_EQ(b->Find("c"), c);
}

namespace {
// Writes its per-frame calls into a journal; Partial has only LateUpdate and
// Quiet none, so the World soon stops calling them.
struct Caller : Component {
    Caller(Journal* j, std::string id) : journal(j), name(std::move(id)) {}
    void FixedUpdate() override { journal->push_back(name + ":Fixed"); }
    void Update() override {
        journal->push_back(name + ":Update");
        // The hook is emptied before it is called, so it runs once; the old function lives on as a
        // temporary until the call returns.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { journal->push_back(name + ":Late"); }
    Journal* journal;
    std::string name;
    std::function<void()> onUpdate;
};
struct Partial : Component {
    Partial(Journal* j, std::string id) : journal(j), name(std::move(id)) {}
    void LateUpdate() override { journal->push_back(name + ":Late"); }
    Journal* journal;
    std::string name;
};
struct Quiet : Component {};
}  // namespace

// Each per-frame call goes to the started, live components in the order they
// became live, whatever is switched, added or removed on the way.
TEST(Lifecycle, PerFrameCallsFollowTheOrderComponentsBecameLive) {
    Journal j;
    World world;
    World::Scope scope(world);
    // Equal to the delta passed to Step below, so each frame has one physics step and one Fixed
    // entry per component.
    world.time.fixedDeltaTime = 0.02f;
    auto* a = world.CreateGameObject("a")->AddComponent<Caller>(&j, "a");
    world.CreateGameObject("q")->AddComponent<Quiet>();
    world.CreateGameObject("b")->AddComponent<Partial>(&j, "b");
    auto* c = world.CreateGameObject("c")->AddComponent<Caller>(&j, "c");
    GameObject* d = world.CreateGameObject("d");
    d->AddComponent<Caller>(&j, "d");
    Caller* e = nullptr;
    // The cases build on one another: each starts from the objects and the order the previous one
    // left, so they can't be reordered or run singly.
    const struct {
        const char* change;
        std::function<void()> make;
        Journal frame;
    } cases[] = {
        {"as added", [] {},
         {"a:Fixed", "c:Fixed", "d:Fixed", "a:Update", "c:Update", "d:Update", "a:Late",
          "b:Late", "c:Late", "d:Late"}},
        {"the first switched off and on again goes last", [&] {
             // Enabling counts as becoming live anew, so the order b, c, d, a replaces a, b, c, d.
             a->SetEnabled(false);
             a->SetEnabled(true);
         },
         {"c:Fixed", "d:Fixed", "a:Fixed", "c:Update", "d:Update", "a:Update", "b:Late",
          "c:Late", "d:Late", "a:Late"}},
        {"a later one removed in an earlier one's Update", [&] {
             // Removed while Update is being handed out, d has already had its FixedUpdate but
             // must get neither Update nor LateUpdate in this frame.
             c->onUpdate = [&] { world.DestroyImmediate(d); };
         },
         {"c:Fixed", "d:Fixed", "a:Fixed", "c:Update", "a:Update", "b:Late", "c:Late",
          "a:Late"}},
        {"one added in an Update starts on the next frame", [&] {
             // The new component gets no call at all in this frame, not even the LateUpdate that
             // is still to come.
             c->onUpdate = [&] { e = world.CreateGameObject("e")->AddComponent<Caller>(&j, "e"); };
         },
         {"c:Fixed", "a:Fixed", "c:Update", "a:Update", "b:Late", "c:Late", "a:Late"}},
        {"and then takes its turn last", [] {},
         {"c:Fixed", "a:Fixed", "e:Fixed", "c:Update", "a:Update", "e:Update", "b:Late",
          "c:Late", "a:Late", "e:Late"}},
        {"an object switched off", [&] { c->gameObject().SetActive(false); },
         {"a:Fixed", "e:Fixed", "a:Update", "e:Update", "b:Late", "a:Late", "e:Late"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        k.make();
        j.clear();
        world.Step(0.02f);
        EXPECT_EQ(j, k.frame);
    }
}
