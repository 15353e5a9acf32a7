/*
 * Converts a player state to its name and back, with ToString as the single table for both
 * directions.
 */
#include "game/core/EPlayerState.h"

const char* ToString(EPlayerState state) {
    switch (state) {
        case EPlayerState::Idle:
            return "Idle";
        case EPlayerState::WaitMatch:
            return "WaitMatch";
        case EPlayerState::Matched:
            return "Matched";
        case EPlayerState::PlayGame:
            return "PlayGame";
        case EPlayerState::GameResult:
            return "GameResult";
        case EPlayerState::Pause:
            return "Pause";
        case EPlayerState::Quit:
            return "Quit";
        default:
            return "None";
    }
}

EPlayerState PlayerStateOfName(std::string_view name) {
    // Tries the values from 1 up to Quit, so Quit must stay the last one and the numbers must have
    // no gaps. "Pause" matches at 6; a text without a match falls through to None.
    for (int i = 1; i <= static_cast<int>(EPlayerState::Quit); ++i)
        if (name == ToString(static_cast<EPlayerState>(i))) return static_cast<EPlayerState>(i);
    return EPlayerState::None;
}
