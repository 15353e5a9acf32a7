/*
 * Passes the shot's distance straight to the turn record's SetBestDistance call.
 */
#include "game/modes/VantorRule.h"

#include "game/core/TurnInfo.h"

namespace Vantor {

void VantorRule::SetVantor(TurnInfo& playerTurnInfo, float ballDistance) {
    playerTurnInfo.SetBestDistance(ballDistance);
}

}  // namespace Vantor
