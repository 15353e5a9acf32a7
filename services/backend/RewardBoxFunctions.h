#pragma once
namespace Services {

class CloudContext;
class CloudFunctionRegistry;

// The four reward-box slots, the reward-point box and the jewel chest:
// "RewardBox_0617", "RewardBox", "SubstractRewardBoxTimer_0330",
// "AddRewardPoint_0115", "GetRewardBox_0115", "BuyRewardBox_0522".
void RegisterRewardBoxFunctions(CloudFunctionRegistry& registry);

// Puts a box of the type (1 bronze .. 4 platinum) into the first usable empty
// slot, waiting to be unlocked; the slot index, or -1 when every slot is taken
// or the type is unknown. For the match reward.
int PutRewardBox(CloudContext& ctx, int boxType);

}  // namespace Services
