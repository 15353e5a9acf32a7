#pragma once
namespace Services {

class CloudFunctionRegistry;

// Rewards locked by a time per label: the single-play challenge boxes and
// coins, the tutorial box, the free box, the ad-movie box and the movie share:
// "GetRewardBox", "GetSingleRewardCoin", "AdRewardBox_0522", "MovieShare".
void RegisterShotOutBoxFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
