#pragma once

// The match state of the course scene, walked by the host and kept by every
// device for itself.
enum class EGameState {
    None = 0,
    Enter = 1,
    StartUp = 2,
    Loading = 3,
    Ready = 4,
    Shooting = 5,
    TimesUp = 6,
    End = 7
};

const char* ToString(EGameState state);
