/*
 * Passes the end-of-game reward calls of a 1-vs-1 match to PlayerData, and skips them when there
 * is none.
 */
#include "game/account/AccountMatchAccount.h"
#include "game/account/PlayerData.h"

void AccountMatchAccount::AddRewardPoint(int fairwayCount) {
    if (PlayerData* pd = PlayerData::InstanceOrNull()) pd->AddRewardPoint(fairwayCount);
}

void AccountMatchAccount::StopWaitNetworkCallBack() {
    if (PlayerData* pd = PlayerData::InstanceOrNull()) pd->StopWaitNetworkCallBack();
}

// Without an account the box counts as not full.
bool AccountMatchAccount::IsRewardBoxFull(int winningStreak) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd && pd->IsRewardBoxFull(winningStreak);
}

// Without an account the previous streak is 0.
int AccountMatchAccount::PrevWinningStreakCount() const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->playerInfoData.prevWinningStreakCount : 0;
}
