#pragma once
namespace Services {

class CloudFunctionRegistry;

// The seven-day login reward: "GetLoginDays" and "DailyReward".
void RegisterDailyRewardFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
