#pragma once

// The lock rule of a map card: open, a rating to reach, coins for the entry
// fee, or a challenge whose reward time has not come yet.
enum class EEntryfeeCheck {
    None = 0,
    Score = 1,
    EntryFee = 2,
    MovingBalloon = 3,
    CrossTheRiver = 4,
    DesertHighway = 5,
    EasyWarmUp = 6
};
