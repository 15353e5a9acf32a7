/*
 * Sorts a slot's text into the three fixed words or a server time; text that ServerTime::Parse
 * rejects is Unreadable and has no timer end.
 */
#include "game/account/BoxState.h"

#include "game/account/ServerTime.h"

BoxState::Kind BoxState::KindOf(std::string_view state) {
    if (state == NONE) return Kind::None;
    if (state == UNLOCK) return Kind::Unlock;
    if (state == OPEN) return Kind::Open;
    return ServerTime::Parse(state) ? Kind::Timer : Kind::Unreadable;
}

std::optional<std::chrono::system_clock::time_point> BoxState::TimerEnd(std::string_view state) {
    if (state == NONE || state == UNLOCK || state == OPEN) return std::nullopt;
    return ServerTime::Parse(state);
}
