#pragma once

// The kind of the current game.
enum class EGameType {
    None = 0,
    Singleplay = 1,
    Multiplay = 2,
    AIPlay = 3,
    Testplay = 4,
    Tutorial = 5,
    QuickMatch = 6
};

// The value's name, as game types are sent and compared as text.
const char* ToString(EGameType type);
