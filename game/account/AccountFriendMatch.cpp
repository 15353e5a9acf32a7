/*
 * Passes friend-match calls on to PlayerData; without one the id is empty and the stop request
 * does nothing.
 */
#include "game/account/AccountFriendMatch.h"

#include "game/account/PlayerData.h"

std::string AccountFriendMatch::PlayfabID() {
    PlayerData* player = PlayerData::InstanceOrNull();
    return player ? player->PlayfabID() : std::string();
}

void AccountFriendMatch::StopUpdateSharedGroupData() {
    if (PlayerData* player = PlayerData::InstanceOrNull()) player->StopUpdateSharedGroupData();
}
