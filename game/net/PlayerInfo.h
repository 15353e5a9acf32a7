#pragma once
#include <string>

// The profile of the player behind a participant, as the match reads it.
struct PlayerInfo {
    std::string name;
    std::string playfabId;
    int score = 0;
};
