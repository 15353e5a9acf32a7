#include <gtest/gtest.h>

#include <chrono>

#include "game/shop/ShotOutResultPopup.h"

using Vantor::UI::ShotOutResultPopup;
using std::chrono::milliseconds;

namespace {

// The lock time the challenge result popup counts down: minutes and seconds only, the last
// minute's seconds rounded up, nothing once it has passed.
TEST(ShotOutResultPopup, TheTimerReadsTheMinutesAndSecondsLeft) {
    struct Case {
        long long ms;
        const char* text;
    };
    const Case cases[] = {
        {42'300, "0M 43S"},  {59'600, "1M 0S"},  {125'900, "2M 5S"},
        {0, "0M 0S"},        {-1, ""},           {3'723'000, "2M 3S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(ShotOutResultPopup::TimerText(milliseconds(c.ms)), c.text);
    }
}

}  // namespace
