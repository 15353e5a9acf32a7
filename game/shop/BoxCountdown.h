#pragma once
#include <chrono>

// The hours and minutes a box countdown shows for the time left: whole days are not
// shown; under an hour the minutes count up (a started minute shows), and 60 of them
// become the next hour; above an hour the seconds are dropped.
struct BoxCountdown {
    int hours = 0;
    int minutes = 0;
    static BoxCountdown Of(std::chrono::milliseconds left);
};
