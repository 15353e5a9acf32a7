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

    // The game's result as the mode decided it.
    bool myWin = false, draw = false;
    bool isRewardFull = false;        // every reward box slot holds a box
    bool isRewardShow = false;        // a won game shows its reward
    int myScore = 0, otherScore = 0;  // the new ratings from the back-end
    bool dropPlayer = false;
    int screenUpdates = 0;
    void SetMyWin(bool bMyWin, bool bDraw) {
        myWin = bMyWin;
        draw = bDraw;
    }
    void OnUpdateScreen(int score1, int score2, bool isDropPlayer) {
        myScore = score1;
        otherScore = score2;
        dropPlayer = isDropPlayer;
        ++screenUpdates;
    }
};

}  // namespace Vantor::UI
