#include "app/golf/FramePace.h"

#include <algorithm>

FramePace::FramePace(Clock::time_point start, float period, float longest)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(period))),
      longest_(longest),
      // The first frame steps one period, as if its predecessor had just ended.
      begun_(start - period_) {}

float FramePace::Step(Clock::time_point now) {
    const float elapsed = std::chrono::duration<float>(now - begun_).count();
    begun_ = std::max(begun_, now);
    return std::clamp(elapsed, 0.f, longest_);
}
