#pragma once

namespace Services {

class CloudFunctionRegistry;

// The money and figures of a 1-vs-1 game, all decided by the server:
// "UpdateOtherPlayInfo" (the opponent and the all-in stake), "PayToEntryFee_0422"
// (opens the player's one pending match), "GetReward_0617" (closes it once,
// with the rating, counts and streak), "ReturnEntryFee" (a draw gives the fee
// back). The map table is the title data "MatchMapTable".
void RegisterMatchEconomyFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
