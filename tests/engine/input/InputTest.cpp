/*
 * Feeds pointer and key events into a World's Input and reads them back the way game code does, by
 * touch index, mouse button or back key. Events change the state at once, while world.Step closes
 * the frame: it clears what holds for one frame only, such as Began, the button edges and ended
 * touches.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

// The Input belongs to the world, so stepping the world also moves its touches on.
class Inputs : public ::testing::Test {
protected:
    Inputs() : scope(world), input(world.GetSystem<Input>()) {}
    World world;
    World::Scope scope;
    Input& input;
};

TEST_F(Inputs, TouchPhasesAcrossFrames) {
    input.PointerDown(7, {100, 200});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, PointerPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    world.Step(1.f / 60);
    EXPECT_EQ(input.GetTouch(0).phase, PointerPhase::Stationary);
    EXPECT_FALSE(input.GetMouseButtonDown());

    input.PointerMove(7, {130, 200});
    input.PointerMove(7, {150, 210});
    EXPECT_EQ(input.GetTouch(0).phase, PointerPhase::Moved);
    // The moves of one frame add up: from (100, 200) to (150, 210) is (50, 10), not just the last
    // step.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{50, 10}));
    EXPECT_EQ(input.mousePosition(), (Vector2{150, 210}));
    world.Step(1.f / 60);

    input.PointerUp(7, {150, 210});
    // A released touch stays readable as Ended for the rest of the frame and is gone after the
    // next Step.
    EXPECT_EQ(input.GetTouch(0).phase, PointerPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());
    world.Step(1.f / 60);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp());
}

TEST_F(Inputs, StrayMovesAndReleasesAreIgnoredALostReleaseIsMadeUp) {
    input.PointerMove(1, {5, 5});  // a hovering mouse
    input.PointerUp(1, {5, 5});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp());

    int ups = 0;
    input.pointerChanged.Add(
        [&](const PointerInput& p) { ups += p.kind == PointerInput::Kind::Up; });
    // A second press of a pointer still held first reports an Up for the old press, so listeners
    // see presses and releases in pairs.
    input.PointerDown(1, {0, 0});
    input.PointerDown(1, {10, 10});  // the window missed the release
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).pressPosition, (Vector2{10, 10}));
}

TEST_F(Inputs, BackKeyIsLatchedUntilItsFirstReader) {
    EXPECT_FALSE(input.TakeBackKey());
    input.PressBackKey();
    world.Step(1.f / 60);  // a frame without a reader keeps it
    EXPECT_TRUE(input.backKeyPending());
    // Taking the key clears it, so a second reader in the same frame gets nothing.
    EXPECT_TRUE(input.TakeBackKey());
    EXPECT_FALSE(input.TakeBackKey());  // taken once
}

TEST_F(Inputs, ScreenDefaultsToThePhoneDesignSizePerWorld) {
    Screen::Of(world).dpi = 300;
    // A second world shows that the dpi set on the first is not shared.
    World other;
    EXPECT_EQ(Screen::Of(other).width, 1080);
    EXPECT_EQ(Screen::Of(other).height, 1920);
    EXPECT_EQ(Screen::Of(other).dpi, 420);
}

}  // namespace
