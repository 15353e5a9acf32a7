#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Services {

class CloudContext;

// "SetRewardBoxInfo": makes sure the four reward-box slots have their
// read-only records (an account's first call writes them), then answers
// {"result": "null"}, after which the device reads its read-only data.
nlohmann::json RewardBoxInfoFunction(CloudContext& ctx, const nlohmann::json& args);

}  // namespace Services
