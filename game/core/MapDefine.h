#pragma once

// The map names the code knows by role.
struct MapDefine {
    static constexpr const char* EASY_WARM_UP = "EasyWarmUp";
    static constexpr const char* MOVING_BALLOONE = "MovingBalloon";
    static constexpr const char* CROSSING_RIVER = "CrossTheRiver";
    static constexpr const char* DESERT_HIGHWAY = "DesertHighway";
    static constexpr const char* MAIN = "MainScene";
    static constexpr const char* ALL_IN = "All In";
};
