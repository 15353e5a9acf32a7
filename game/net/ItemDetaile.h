#pragma once
#include <string>
#include <vector>

namespace Vantor {

// A driver the computer may play with, and the range of its upgrade level
// (from minLevel up to, not including, maxLevel; minLevel when equal).
struct UseDriverInfo {
    std::string id;
    int minLevel = 1, maxLevel = 1;
};

// One item set of the computer opponent: the caddies, drivers and balls it
// draws from, and how many balls (from minBallCount up to, not including,
// the smaller of maxBallCount and the number of balls).
struct ItemDetaile {
    float standardScore = 0;
    std::vector<std::string> avatarId;
    std::vector<UseDriverInfo> driverId;
    std::vector<std::string> ballId;
    int minBallCount = 0, maxBallCount = 1;
};

}  // namespace Vantor
