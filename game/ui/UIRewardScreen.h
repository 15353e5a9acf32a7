#pragma once
#include "game/core/UIBase.h"

namespace Vantor::UI {

// The result screen ("reward") as the match, its mode and the participants reach it: each
// call is recorded here, and the main menu's result screen (which needs the account) derives
// from it to show the game's end. A scene without that screen still learns what was said.
class UIRewardScreen : public UIBase {
public:
    static constexpr const char* BEST = "BEST";
    static constexpr const char* TOTAL = "TOTAL";

    bool disconnectView = false;
    // The opponent has left: no rematch.
    virtual void OnDisconnectUI() { disconnectView = true; }

    // What the other device's result screen tells this one.
    bool rematchUIShown = false;       // the opponent asks for a rematch
    bool rematchButtonHidden = false;  // a player lacks the coins for another game
    int rematchRequests = 0;
    virtual void OnShowRematchUI() { rematchUIShown = true; }
    virtual void OnHideRematchButton() { rematchButtonHidden = true; }
    virtual void ReciveRematchRequest() { ++rematchRequests; }

    // The game's result as the mode decided it.
    bool myWin = false, draw = false;
    bool isRewardFull = false;        // every reward box slot holds a box
    bool isRewardShow = false;        // a won game shows its reward
    int myScore = 0, otherScore = 0;  // the new ratings from the back-end
    bool dropPlayer = false;
    int screenUpdates = 0;
    virtual void SetMyWin(bool bMyWin, bool bDraw) {
        myWin = bMyWin;
        draw = bDraw;
    }
    // Fills the screen once the game's drives are replayed; the mode has enabled it first.
    virtual void OnUpdateScreen(int score1, int score2, bool isDropPlayer) {
        myScore = score1;
        otherScore = score2;
        dropPlayer = isDropPlayer;
        ++screenUpdates;
    }
    void SetRewardBoxFull(bool value) { isRewardFull = value; }
    void SetRewardBoxShow(bool value) { isRewardShow = value; }
};

}  // namespace Vantor::UI
