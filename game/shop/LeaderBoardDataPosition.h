#pragma once
#include <string>

#include "game/shop/LeaderBoardData.h"

// The row that tells where the block around the player starts ("1,230 POSITION").
class LeaderBoardDataPosition : public LeaderBoardData {
public:
    std::string position;
};
