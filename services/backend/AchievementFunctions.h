#pragma once
namespace Services {

class CloudFunctionRegistry;

// Achievements and the rewards granted once or at set times:
// "ReportAchievement", "GetAchievementReward_0226", "GetHotTimeReward",
// "SetFacebookReward".
void RegisterAchievementFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
