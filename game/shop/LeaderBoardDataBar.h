#pragma once
#include <string>

#include "game/shop/LeaderBoardData.h"

// One player's row: rank, picture, name, score or distance, flag.
class LeaderBoardDataBar : public LeaderBoardData {
public:
    // Only distance changes what a row shows; every other kind shows the rank badge.
    enum class LeaderBoardType {
        none = 0,
        distance = 1,
        rookie = 2,
        pro = 3,
        champ = 4,
        grand = 5
    };

    std::string playfabId;
    int number = 0;        // the rank shown: position + 1
    std::string portrait;  // a sprite name; empty until a picture is known
    std::string username;
    std::string score;  // the statistic value as decimal text
    bool me = false;
    LeaderBoardType type = LeaderBoardType::none;
    std::string country;
};
