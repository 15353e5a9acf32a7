#pragma once
#include <string>

#include "game/ui/UIBase.h"

namespace Vantor::UI {

// The in-match ball list ("ballList"): the own and the opponent's list and
// the shot button's show and close animation.
class UIBallList : public UIBase {
public:
    std::string ownSelectedBallId;
    std::string otherSelectedBallId;
    bool isMyTurnList = true;
    bool shootButtonShown = true;
    int usedBallCount = 0;

    bool IsDisplayed() const { return displayed; }
    void Show() { displayed = true; }
    void Hide() { displayed = false; }
    void ForceHide() { displayed = false; }
    void ShootShow() { shootButtonShown = true; }
    void ShootHide() { shootButtonShown = false; }
    void OnUpdateTemplate(bool isMyTurn) { isMyTurnList = isMyTurn; }
    std::string GetCurrentItemId(bool isMyTurn) const {
        return isMyTurn ? ownSelectedBallId : otherSelectedBallId;
    }
    // The ball picture's name for a ball id.
    std::string GetCurrentBallImage(const std::string& id) const { return id; }
    // One use of the selected held ball (the shop layer decides what is held).
    void UseBallItem() { ++usedBallCount; }
    void SetForceOtherPlayerBallId(const std::string& id) { otherSelectedBallId = id; }

private:
    bool displayed = false;
};

}  // namespace Vantor::UI
