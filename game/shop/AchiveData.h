#pragma once
#include <string>

#include "game/account/AchievInfo.h"

// State of an achievement's row.
enum class EAchievState { None = 0, Ready = 1, Recived = 2, Completed = 3 };

// Base of the achievement list's rows.
struct AchiveData {
    virtual ~AchiveData() = default;
};

struct RowAchievementData : AchiveData {
    std::string name;
    std::string id;  // the games-service id
    std::string title;
    std::string description;
    double currentStep = 0;
    double totalStep = 1;
    bool isCompleted = false;
    EAchievState state = EAchievState::None;
    ERewardType rewardType = ERewardType::None;
    std::string strReward;
    std::string strAmount;
};
