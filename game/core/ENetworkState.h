#pragma once

// The connection manager's state.
enum class ENetworkState {
    None = 0,
    Pregame = 1,
    Search = 2,
    Matched = 3,
    LoadScene = 4,
    LoadGame = 5,
    PlayGame = 6
};
