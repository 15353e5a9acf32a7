#pragma once
#include <functional>

#include "game/core/PlayerInfo.h"

namespace Vantor {

// What the connection manager asks of the match-making screen (registered as "match"
// in the main scene's screens): show the found opponent and, once that has been
// shown, enter the course; go back to searching; leave.
class MatchMakingScreen {
public:
    virtual ~MatchMakingScreen() = default;
    // `enterScene` runs once the screen has presented the opponent.
    virtual void SetOtherPlayerProfile(const PlayerInfo& info, std::function<void()> enterScene) = 0;
    // The search starts again: the screen shows its searching view.
    virtual void OnRestart() = 0;
    // The screen's back action (leaving the search).
    virtual void OnBackButtonClick() = 0;
};

}  // namespace Vantor
