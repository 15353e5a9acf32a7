#pragma once
#include <string_view>

// A player's presence as published to the back-end. It travels as the text of
// its name ("Idle", not 1), and every reader compares names.
enum class EPlayerState {
    None = 0,
    Idle = 1,
    WaitMatch = 2,
    Matched = 3,
    PlayGame = 4,
    GameResult = 5,
    Pause = 6,
    Quit = 7
};

const char* ToString(EPlayerState state);
// The state of a name; None for a text that names none.
EPlayerState PlayerStateOfName(std::string_view name);
