#pragma once
#include <functional>

#include "game/core/EFieldType.h"

namespace Engine {
class Component;
}

namespace Vantor {

class DrawBallPath;
class GameManager;
class Golfer;
namespace UI {
class MatchHUD;
}

// What the match asks of the mode of a running game (the modes layer's Mode): the settings
// make it from the scene's mode template, the match flow tells it what happens.
class MatchMode {
public:
    virtual ~MatchMode() = default;
    // The scoring rule component, or none.
    virtual void SetRule(Engine::Component* rule) = 0;
    virtual void Initialize(GameManager* gameManager, UI::MatchHUD* gameHUD) = 0;
    virtual void Reset() = 0;
    virtual void OnStartGame(std::function<void()> onStart) = 0;
    virtual void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType,
                           bool isTimeOut) = 0;
    virtual void GameEnd() = 0;
    virtual void DoRematch() = 0;
    virtual void OnShooting() = 0;
    virtual void OnTimeOut(Golfer* golfer) = 0;
    virtual void SetCurrentTurnCount(int value) = 0;
    // The host opened the turn that follows `round` ended shots; a mode whose
    // turns the host paces opens it here, the others ignore it.
    virtual void OnHostOpenedTurn(int /*round*/) {}
    // The path replay of the local player's drives, when the scene gives one.
    virtual DrawBallPath* PathReplay() const = 0;
};

}  // namespace Vantor
