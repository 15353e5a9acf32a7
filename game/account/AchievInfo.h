#pragma once
#include <string>

enum class ERewardType { None = 0, Currency = 1, Item = 2 };

// One achievement's definition (content data, in the row order of the achievement text
// table) and its progress in this run.
struct AchievInfo {
    std::string name;  // key of the saved progress and the name the back-end knows
    std::string uiTitle;
    std::string desc;
    std::string iosId;
    std::string androidId;  // the games-service id, looked up first; may be empty
    double totalStep = 1;
    double currentStep = 0;
    ERewardType rewardType = ERewardType::None;
    std::string reward;  // "GC", "GJ" or a catalog item id
    int rewardAmount = 0;
    bool isHide = false;  // not listed, not localized, not mirrored to the games service
    bool completed = false;
};

// The saved progress of one achievement, as the back-end writes it in "AchievementData".
struct AchievCompletedInfo {
    double PercentCompleted = 0;
    bool ReciveReward = false;
};

// A localized title and description of the achievement text table.
struct AchievGlobalInfo {
    std::string title;
    std::string desc;
};
