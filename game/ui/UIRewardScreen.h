#pragma once
#include "game/core/UIBase.h"

namespace Vantor::UI {

// The result screen ("reward").
class UIRewardScreen : public UIBase {
public:
    bool disconnectView = false;
    // The opponent has left: no rematch.
    void OnDisconnectUI() { disconnectView = true; }

    // What the other device's result screen tells this one.
    bool rematchUIShown = false;       // the opponent asks for a rematch
    bool rematchButtonHidden = false;  // a player lacks the coins for another game
    int rematchRequests = 0;
    void OnShowRematchUI() { rematchUIShown = true; }
    void OnHideRematchButton() { rematchButtonHidden = true; }
    void ReciveRematchRequest() { ++rematchRequests; }
};

}  // namespace Vantor::UI
