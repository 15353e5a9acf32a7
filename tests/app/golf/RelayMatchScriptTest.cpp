// The relay match script's choice of drive: the look-ahead of where a pull's ball comes
// to rest, on the real courses, pinned to the last float.
#include <gtest/gtest.h>

#include "app/golf/RelayMatchGame.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

// Each case puts a ball on the tee of a real course, lets ChooseDrive pick a pull for the wind and
// role, and checks the pull and where the ball would rest. On PracticeRange without wind the
// host's pull of 0.8 rests 394.3 away, the other side's 0.4 rests 215.9 away.
TEST(RelayMatchScript, ChoosesAPullThatRestsOnTheFieldAsItAlwaysHas) {
    struct Turn {
        const char* course;  // its scene is its name with "_00"
        Vector3 wind;
        bool host;  // takes the longest pull that stays on the field, the other the shortest
    };
    // Nine significant digits are enough to name one float exactly, so these numbers must not be
    // shortened. Wind alone can move the choice: on CrossTheRiver the shortest pull falls from
    // 0.61 to 0.58 with wind {0, 6, 1}.
    const struct {
        Turn turn;
        float pull;
        RelayMatchGame::Rest rest;
    } cases[] = {
        {{"PracticeRange", {0, 0, 0}, true},
         0.800000012f,
         {{1.80292304e-07f, 0.100036055f, 394.32193f}, 393.030945f, 394.32193f, true}},
        {{"PracticeRange", {0, 0, 0}, false},
         0.400000006f,
         {{-5.97017447e-07f, 0.108405948f, 215.889389f}, 215.186127f, 215.889389f, true}},
        {{"ClimbersCliff", {0, 0, 0}, true},
         0.699999988f,
         {{1.39097995e-06f, 0.100222558f, 350.841278f}, 349.687103f, 350.841278f, true}},
        {{"CrossTheRiver", {0, 0, 0}, false},
         0.610000014f,
         {{0.f, 0.099999994f, 311.062531f}, 310.055511f, 311.062531f, true}},
        {{"CrossTheRiver", {0, 6, 1}, false},
         0.580000043f,
         {{2.93023817e-07f, 0.100058615f, 311.09848f}, 310.001129f, 311.09848f, true}},
        {{"ChampionsValley", {1, 8, 0}, false},
         0.420000017f,
         {{0.236346081f, 0.149326533f, 233.7742f}, 232.971512f, 233.7742f, true}},
        {{"EagleRidge", {0, 0, 0}, true},
         0.75999999f,
         {{376.901917f, 0.147156373f, -4.48875689e-05f}, 375.665161f, 376.901855f, true}},
        {{"DesertHighway", {0, 6, -1}, true},
         0.74000001f,
         {{383.06192f, 0.153875634f, -5.3319025e-05f}, 370.75824f, 383.061859f, true}},
        {{"DesertHighway", {1, 10, -1}, true},
         0.769999981f,
         {{392.657227f, 0.321522564f, -0.307011604f}, 380.243591f, 392.657166f, true}},
        {{"MiddleWater", {-1, 10, 1}, false},
         0.400000006f,
         {{-0.296166092f, 0.118193924f, 232.821655f}, 231.973602f, 232.821655f, true}},
    };
    for (const auto& [turn, pull, expected] : cases) {
        SCOPED_TRACE(turn.course);
        // A new world for each case, so no ball or state is carried over from the case before.
        ShotWorld device(std::string(turn.course) + "_00");
        GolfBall* ball = device.SpawnBallOnTee(turn.course);
        ASSERT_NE(ball, nullptr);
        RelayMatchGame::Rest rest;
        // The call returns the pull and fills rest, so it must come before the checks below.
        // EXPECT_EQ compares these floats without tolerance: a change in the last bit of the
        // flight fails here.
        EXPECT_EQ(RelayMatchGame::ChooseDrive(*ball, turn.wind, turn.host, rest), pull);
        EXPECT_EQ(rest.at, expected.at);
        EXPECT_EQ(rest.carry, expected.carry);
        EXPECT_EQ(rest.distance, expected.distance);
        EXPECT_EQ(rest.onField, expected.onField);
    }
}

}  // namespace
