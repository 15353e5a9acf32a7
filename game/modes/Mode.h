#pragma once
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/EFieldType.h"
#include "game/core/ERuleType.h"
#include "game/core/ModeSeam.h"

namespace Vantor {

class DrawBallPath;
class GameManager;
class Golfer;
namespace UI {
class GameHUD;
class UIPopup;
}  // namespace UI

// The mode object of a running game: scores each shot through its rule and
// decides when turns change and when the game ends. The settings copy it
// from the scene's mode template for every game.
class Mode : public Engine::Cloneable<Mode>, public ModeSeam {
public:
    Mode() = default;
    Mode(const Mode& o)
        : Cloneable(o),
          maxTurnCount(o.maxTurnCount),
          waitNextTurnTime(o.waitNextTurnTime),
          drawPath(o.drawPath),
          rule(o.rule) {}

    int currentTurnCount = 0;
    int maxTurnCount = 4;
    float waitNextTurnTime = 2;
    // The path replay of the local player's drives, when the scene gives one.
    Engine::Ref<DrawBallPath> drawPath;
    Engine::Ref<Engine::Component> rule;

    void SetRule(Engine::Component* r) override { rule = r; }
    // The rule by its scene object's name; AddOn without a rule.
    ERuleType RuleType() const;
    // Surfaces that count as ending in the field.
    static bool IsFieldIn(EFieldType fieldType);

    virtual void Initialize(GameManager* gameManager, UI::GameHUD* gameHUD);
    virtual void Reset();
    virtual void OnStartGame(std::function<void()> onStart);
    virtual void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut);
    virtual void GameEnd();
    virtual void DoRematch() {}
    virtual void OnShooting() {}
    virtual void OnTimeOut(Golfer* golfer);
    virtual void SetupNextTurn(float waitTime);
    virtual void WaitForGameEnd(float waitTime);

protected:
    Engine::Ref<GameManager> gameManager;
    Engine::Ref<UI::GameHUD> gameHUD;
    Engine::Ref<UI::UIPopup> distancePopup;

private:
    void ClearShot(Golfer* golfer);
    Engine::Routine ShowTimeOut();
    Engine::Routine WaitThenChangeTurn(float waitTime);
    Engine::Routine WaitThenGameEnd(float waitTime);
};

}  // namespace Vantor
