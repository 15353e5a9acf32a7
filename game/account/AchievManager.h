#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/account/AchievInfo.h"
#include "game/core/SingletonComponent.h"

// The achievements: the definitions, the player's saved progress turned into steps, the
// reports and reward claims through the account mirror, and the new-achievement badge.
// One report and one reward claim are pending at a time. Lives for the whole run.
class AchievManager : public SingletonComponent<AchievManager> {
public:
    static constexpr const char* DefinitionsFile = "achievements.json";

    std::vector<AchievInfo> achievInfoList;
    // Saved progress by name, from "AchievementData"; absent for a new player.
    std::optional<std::map<std::string, AchievCompletedInfo>> achievCompletedDic;
    std::optional<size_t> reportInfo;  // index of the definition whose report is pending
    std::function<void(bool)> onReportAchievResult;
    bool IsNewAchievement = false;
    std::function<void()> onRewardResult;

    void Awake() override;

    // The definitions of the content folder; false when they cannot be read.
    bool LoadDefinitions();
    // The saved progress map from the JSON text of "AchievementData".
    void SetCompletedData(const std::string& json);
    // The games service's player is signed in.
    bool IsInit();

    void Setup();
    // Reports a completion.
    void ReportAchievement(const std::string& id, std::function<void(bool)> resultCallback);
    // Adds progress steps.
    void ReportAchievement(const std::string& id, double progress,
                           std::function<void(bool)> resultCallback);
    void OnReportAchievComplete(bool success);
    void GetReward(const std::string& id, std::function<void()> resultCallback);
    void GetAchiveRewardComplete(const std::string& result, const std::string& rewardType,
                                 const std::string& reward);

    AchievInfo* GetAchievInfoWithGPGS(const std::string& androidId);
    bool IsCompleted(const std::string& id);
    void SetAchievmentComplete(const std::string& id);
    bool IsRecivedReward(const std::string& name);
    void SetReciveReward(const std::string& name);

private:
    void SendReport(const AchievInfo& a, double percent, std::function<void(bool)> resultCallback);
};
