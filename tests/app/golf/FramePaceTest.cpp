// The headless game's frames on the wall clock: the World's time keeps to the wall
// clock however slowly the frames come, as a window's loop keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "app/golf/FramePace.h"

namespace {

using Clock = FramePace::Clock;
using std::chrono::milliseconds;

struct PaceCase {
    const char* name;
    // When each frame begins, after the start.
    std::vector<int> beginsMs;
    // The World's step of each frame, in ms.
    std::vector<float> stepsMs;
};

TEST(FramePace, EachFrameStepsTheWallTimeSinceTheLastOneBegan) {
    const PaceCase cases[] = {
        {"frames on time", {0, 17, 33, 50}, {16.67f, 17, 16, 17}},
        {"a device under load", {0, 40, 80, 120, 160}, {16.67f, 40, 40, 40, 40}},
        {"frames of mixed length", {0, 17, 90, 100}, {16.67f, 17, 73, 10}},
        {"a stall counts no more than a quarter second", {0, 17, 1017, 1034},
         {16.67f, 17, 250, 17}},
        {"a clock read twice in one frame steps nothing", {0, 0, 17}, {16.67f, 0, 17}},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::time_point start{};
        FramePace pace(start);
        ASSERT_EQ(c.beginsMs.size(), c.stepsMs.size());
        for (size_t i = 0; i < c.beginsMs.size(); ++i) {
            SCOPED_TRACE(i);
            const Clock::time_point now = start + milliseconds(c.beginsMs[i]);
            EXPECT_NEAR(pace.Step(now) * 1000.f, c.stepsMs[i], 0.01f);
            // The next frame may begin a period after this one did.
            using Ms = std::chrono::duration<float, std::milli>;
            EXPECT_NEAR(Ms(pace.NextFrame() - now).count(), 16.67f, 0.01f);
        }
    }
}

}  // namespace
