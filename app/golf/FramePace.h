#pragma once
#include <chrono>

// The steps of a World run on the wall clock, kept as a window's own loop keeps them:
// each frame steps the time since the last one began (a stall no more than `longest`),
// and a frame quicker than the period waits out the rest of it. A device whose frames
// come slowly so keeps the same game time as one whose frames come fast.
class FramePace {
public:
    using Clock = std::chrono::steady_clock;
    explicit FramePace(Clock::time_point start, float period = 1.f / 60.f,
                       float longest = 0.25f);
    // The World's step for the frame that begins at `now`.
    float Step(Clock::time_point now);
    // When the next frame may begin.
    Clock::time_point NextFrame() const { return begun_ + period_; }

private:
    Clock::duration period_;
    float longest_;
    Clock::time_point begun_;
};
