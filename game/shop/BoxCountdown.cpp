/*
 * Splits a remaining time into the hours and minutes to show.
 */
#include "game/shop/BoxCountdown.h"

BoxCountdown BoxCountdown::Of(std::chrono::milliseconds left) {
    using namespace std::chrono;
    const auto whole = duration_cast<seconds>(left).count();  // toward zero, as a span's parts
    BoxCountdown c;
    c.hours = static_cast<int>(whole / 3600 % 24);
    c.minutes = static_cast<int>(whole / 60 % 60);
    const int secs = static_cast<int>(whole % 60);
    // 59 min 30 s: minutes goes from 59 to 60, and the carry below makes it 1 h 0 min.
    if (c.hours == 0 && secs > 0) ++c.minutes;
    if (c.minutes >= 60) {
        ++c.hours;
        c.minutes = 0;
    }
    return c;
}
