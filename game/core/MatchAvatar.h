#pragma once
#include "game/core/EBallFlightType.h"
#include "game/core/UIBase.h"

namespace Vantor::UI {

// What the match asks of the caddie panel ("avatar"; the UI layer's UIAvatar): a reaction
// to each shot, the caddie of the golfer to move and each side's turn-time bonus.
class MatchAvatar : public UIBase {
public:
    // Seconds added to the turn time of this device's player and of the opponent.
    float myTimeBonus = 0;
    float otherTimeBonus = 0;

    virtual void OnUpdate(EBallFlightType type, bool bPerfect) { (void)type, (void)bPerfect; }
    virtual void SetCurrentAvatar(bool isMyTurn) { (void)isMyTurn; }
    // The opponent's caddie by item id.
    virtual void SetOtherAvatar(const std::string& id) { (void)id; }
    float GetTimeBonus(float initTime, bool bMyTurn) const {
        return initTime + (bMyTurn ? myTimeBonus : otherTimeBonus);
    }
};

}  // namespace Vantor::UI
