#pragma once
#include <string>
#include <vector>

#include "game/core/UIBase.h"

namespace Vantor::UI {

// What the match play core asks of the in-match ball list ("ballList"; the UI layer's
// UIBallList): open and close it, follow the shot, the ball each side has chosen, the use
// of a ball at each shot, and for the computer golfer the opponent's list.
class MatchBallList : public UIBase {
public:
    virtual void Show() {}
    virtual void Hide() {}
    // A turn is reset: both lists go away, the swing input stays as it is.
    virtual void ForceHide() {}
    virtual void ShootShow() {}
    virtual void ShootHide() {}
    virtual void OnUpdateTemplate(bool isMyTurn) { (void)isMyTurn; }
    // The selected ball of this device's list or of the opponent's.
    virtual std::string GetCurrentItemId(bool isMyTurn) const {
        (void)isMyTurn;
        return {};
    }
    // The picture of a ball by its id.
    virtual std::string GetCurrentBallImage(const std::string& id) const { return id; }
    // A shot starts: one use of the selected ball.
    virtual void UseBallItem() {}
    virtual void SetForceOtherPlayerBallId(const std::string& id) { (void)id; }
    // The opponent's ball ids as its device announced them.
    virtual std::vector<std::string> GetListOtherItemId() const { return {}; }
    // The computer golfer picks a ball of the opponent's list as a tap would; false when
    // no shown place holds it.
    virtual bool SelectOtherBall(const std::string& id) {
        (void)id;
        return false;
    }
    // The opponent's list has handed out a row (the computer sends its items until then).
    virtual bool HasOtherRows() const { return false; }
};

}  // namespace Vantor::UI
