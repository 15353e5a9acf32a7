#pragma once
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/EFieldType.h"
#include "game/core/ERuleType.h"
#include "game/core/MatchMode.h"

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
class Mode : public Engine::Cloneable<Mode>, public MatchMode {
public:
    Mode() = default;
    // Modes derived from this one (the test modes) are copied by their copy
    // constructors, which take the same fields.
    Mode(const Mode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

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

    void Initialize(GameManager* gameManager, UI::GameHUD* gameHUD) override;
    void Reset() override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void GameEnd() override;
    void DoRematch() override {}
    void OnShooting() override {}
    void OnTimeOut(Golfer* golfer) override;
    void SetCurrentTurnCount(int value) override { currentTurnCount = value; }
    DrawBallPath* PathReplay() const override;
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

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<Mode>(
        &Mode::maxTurnCount, &Mode::waitNextTurnTime, &Mode::drawPath, &Mode::rule);
};

}  // namespace Vantor
