/*
 * Fills the registry with the server's cloud functions, two by name here and the others through
 * one registration call per feature group. Those calls only store functions under their names;
 * nothing runs until a caller looks one up.
 */
#include <nlohmann/json.hpp>

#include "services/backend/AchievementFunctions.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/CouponFunctions.h"
#include "services/backend/DailyRewardFunctions.h"
#include "services/backend/LeaderboardFunctions.h"
#include "services/backend/MailFunctions.h"
#include "services/backend/MatchEconomyFunctions.h"
#include "services/backend/PresenceFunctions.h"
#include "services/backend/RewardBoxFunctions.h"
#include "services/backend/RewardBoxInfoFunction.h"
#include "services/backend/ShopFunctions.h"
#include "services/backend/ShotOutBoxFunctions.h"
#include "services/backend/TimerSyncFunction.h"

namespace Services {

// Names must be unique across all the groups: Register assigns into a map, so a name used twice
// silently keeps the function registered last, which makes the order of these calls matter only
// for duplicates.
void RegisterBuiltInCloudFunctions(CloudFunctionRegistry& registry) {
    registry.Register("TimerSync_0115", TimerSyncFunction);
    registry.Register("SetRewardBoxInfo", RewardBoxInfoFunction);
    RegisterMatchEconomyFunctions(registry);
    RegisterPresenceFunctions(registry);
    RegisterLeaderboardFunctions(registry);
    RegisterShopFunctions(registry);
    RegisterRewardBoxFunctions(registry);
    RegisterShotOutBoxFunctions(registry);
    RegisterAchievementFunctions(registry);
    RegisterMailFunctions(registry);
    RegisterDailyRewardFunctions(registry);
    RegisterCouponFunctions(registry);
}

}  // namespace Services
