/*
 * Exercises coroutines run by a World: what each await waits for, how a nested routine hands
 * control back, and what ends a routine early. A test starts a routine on the Runner component,
 * steps the world and compares the notes the routine left there, or the ticks it counted, with
 * exact expected values. StartCoroutine runs a routine up to its first wait before it returns,
 * which is why the first notes carry the frame number from before any step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Runs routines on a component and notes the frame and game time of each step.
struct Runner : Component {
    std::vector<std::string> notes;
    void Note(const std::string& what) {
        // The suffix is the frame count, so a step taken on frame 10 reads "begin@10" and tests
        // can compare exact strings without rounding.
        notes.push_back(what + "@" + std::to_string(world().time.frameCount));
    }
};

Routine WaitThenNote(Runner* r, float seconds) {
    r->Note("begin");
    co_await WaitForSeconds{seconds};
    r->Note("after");
}

Routine FramesThenNote(Runner* r) {
    r->Note("f0");
    co_await NextFrame{};
    r->Note("f1");
    co_await nullptr;
    r->Note("f2");
}

Routine Child(Runner* r) {
    r->Note("child-begin");
    co_await WaitForSeconds{0.5f};
    r->Note("child-end");
}

Routine Parent(Runner* r) {
    r->Note("parent-begin");
    co_await Child(r);
    r->Note("parent-end");
}

Routine Forever(Runner* r, int* ticks) {
    (void)r;
    for (;;) {
        // Counts before waiting, so the start itself gives one tick and each resumed frame one
        // more.
        ++*ticks;
        co_await NextFrame{};
    }
}

struct Fixture : ::testing::Test {
    // Must stay declared before runner, whose initializer uses it; members are initialized in
    // declaration order.
    World world;
    Runner* runner = world.CreateGameObject("runner")->AddComponent<Runner>();
};

}  // namespace

using RoutineTest = Fixture;

TEST_F(RoutineTest, StartsAtOnceAndResumesOnLaterFrames) {
    runner->StartCoroutine(FramesThenNote(runner));
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"f0@0"}));
    world.RunFrames(3);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"f0@0", "f1@1", "f2@2"}));
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTime) {
    runner->StartCoroutine(WaitThenNote(runner, 1.0f));
    // Nine frames of 0.1 s leave the 1 s wait unfinished; the tenth completes it, hence
    // "after@10".
    world.RunFrames(9, 0.1f);  // 0.9 s
    EXPECT_EQ(runner->notes.size(), 1u);
    world.RunFrames(1, 0.1f);  // 1.0 s
    ASSERT_EQ(runner->notes.size(), 2u);
    EXPECT_EQ(runner->notes[1], "after@10");

    // With the clock stopped a scaled wait never ends; a real-time wait does.
    runner->notes.clear();
    world.time.timeScale = 0;
    runner->StartCoroutine(WaitThenNote(runner, 0.2f));
    struct Real {
        static Routine Run(Runner* r) {
            co_await WaitForSecondsRealtime{0.2f};
            r->Note("real");
        }
    };
    runner->StartCoroutine(Real::Run(runner));
    // Both routines start on frame 10. The real-time wait of 0.2 s is over after two frames of 0.1
    // s, on frame 12, while the scaled one sees no time pass.
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"begin@10", "real@12"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool open = false;
    // Runner and flag go in as parameters because a coroutine copies those into its frame; lambda
    // captures would stay in the lambda object.
    auto waiter = [](Runner* r, bool* flag) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        r->Note("open");
    };
    runner->StartCoroutine(waiter(runner, &open));
    world.RunFrames(5);
    EXPECT_TRUE(runner->notes.empty());
    open = true;
    world.RunFrames(1);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"open@6"}));
}

TEST_F(RoutineTest, ConditionsWithSeveralCapturesSurviveTheWait) {
    // Several captures, awaited as a temporary: the shape the compiler once
    // destroyed twice.
    int a = 0, b = 0, c = 0;
    auto waiter = [](Runner* r, int* x, int* y, int* z) -> Routine {
        co_await WaitUntil{[x, y, z] { return *x + *y + *z >= 3; }};
        r->Note("sum");
        co_await WaitWhile{[x, y, z] { return *x + *y + *z < 6; }};
        r->Note("six");
    };
    runner->StartCoroutine(waiter(runner, &a, &b, &c));
    world.RunFrames(2);
    // The sum becomes 3 and frame 3 passes the first condition. The second wait still holds at 3
    // and ends on frame 4, when the sum is 6 and no longer below the limit.
    a = b = c = 1;
    world.RunFrames(1);
    a = b = c = 2;
    world.RunFrames(1);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"sum@3", "six@4"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    runner->StartCoroutine(Parent(runner));
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
    // The child's 0.5 s wait ends on frame 5, and the parent resumes within that same frame
    // instead of one later.
    world.RunFor(0.6f, 0.1f);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"parent-begin@0", "child-begin@0",
                                                       "child-end@5", "parent-end@5"}));
}

TEST_F(RoutineTest, NestedRoutineCanBeSteppedByHand) {
    Routine r = Parent(runner);
    // Driving the routine directly steps no world, so the child's 0.5 s wait is passed by the next
    // MoveNext call, not by time.
    EXPECT_TRUE(r.MoveNext());  // parent-begin, then waits on the child
    EXPECT_TRUE(r.MoveNext());  // child-begin
    // The step that ends the child also lets the parent run to its end.
    EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(runner->notes.size(), 4u);
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesInThePhysicsStep) {
    auto fixed = [](Runner* r) -> Routine {
        co_await WaitForFixedUpdate{};
        r->Note(World::Current().time.inFixedStep ? "in-step" : "outside");
    };
    runner->StartCoroutine(fixed(runner));
    world.Step(0.02f);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"in-step@1"}));
}

TEST_F(RoutineTest, StopByHandleStopAllAndDeactivation) {
    int a = 0, b = 0;
    RoutineHandle ha = runner->StartCoroutine(Forever(runner, &a));
    runner->StartCoroutine(Forever(runner, &b));
    world.RunFrames(2);
    runner->StopCoroutine(ha);
    world.RunFrames(2);
    // One tick at the start and two from the first two frames; b, left running, gets two more and
    // reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(runner->IsRunning(ha));

    runner->gameObject().SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(b, 5);
    // Deactivation removes the routine altogether; it isn't kept suspended for a later activation.
    EXPECT_EQ(world.routines().Count(), 0u);

    // A routine can't start on an inactive object.
    world.log.StartCapture();
    EXPECT_FALSE(runner->StartCoroutine(Forever(runner, &a)));
    EXPECT_TRUE(world.log.Contains("inactive"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    int ticks = 0;
    runner->StartCoroutine(Forever(runner, &ticks));
    world.Destroy(&runner->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(ticks, 2);  // started, then once in the frame it was destroyed
    EXPECT_EQ(world.routines().Count(), 0u);
}
