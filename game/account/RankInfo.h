#pragma once
#include <string>

// One rank badge: its picture and the lowest score that earns it.
struct RankInfo {
    std::string rankSprite;
    float standardScore = 0.f;
};
