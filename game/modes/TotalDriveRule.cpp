/*
 * Hands the distance to the turn record first, then publishes the updated record under the side
 * whose turn it is.
 */
#include "game/modes/TotalDriveRule.h"

#include "game/core/GameManager.h"
#include "game/core/TurnInfo.h"

namespace Vantor {

void TotalDriveRule::SetVantor(TurnInfo& playerTurnInfo, float ballDistance) {
    playerTurnInfo.SetTotalDistance(ballDistance);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetDicSyncData(gm->IsMyTurn() ? "MyDistanceRecord" : "YourDistanceRecord",
                       DistanceRecord(playerTurnInfo));
}

// A best of 250 and a total of 700 give "250-700".
std::string TotalDriveRule::DistanceRecord(const TurnInfo& info) {
    return std::to_string(info.bestDistance) + "-" + std::to_string(info.totalDistance);
}

}  // namespace Vantor
