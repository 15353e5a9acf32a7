#pragma once

namespace Services {

class CloudFunctionRegistry;

// What players learn of each other: presence ("UpdatePlayerState",
// "GetPlayerState"), the match sync data of a peer resync ("UpdateSyncData",
// "GetSyncData"), the player's country ("GetUserDataInfo_0617") and the
// friend-match invitation ("SetFriendMatchedRequest", "GetFriendMatchedInfo").
void RegisterPresenceFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
