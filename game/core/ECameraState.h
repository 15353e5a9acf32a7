#pragma once

// What the shot camera is doing.
enum class ECameraState {
    None = 0,
    Ready = 1,
    Look = 2,
    BaseChase = 3,
    PerfectChase = 4,
    FadeOut = 5
};
