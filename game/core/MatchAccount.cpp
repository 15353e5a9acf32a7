/*
 * Both updates ignore their data and run the callback before returning, so a caller that continues
 * from it still proceeds.
 */
#include "game/core/MatchAccount.h"

void MatchAccount::UpdateOtherPlayerInfo(const std::string&, int, const std::string&, bool,
                                         std::function<void()> callback) {
    if (callback) callback();
}
void MatchAccount::UpdateSyncData(const std::string&, std::function<void()> callback) {
    if (callback) callback();
}
