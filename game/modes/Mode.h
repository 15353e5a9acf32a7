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
class Rule;
namespace UI {
class MatchHUD;
class UIPopup;
}  // namespace UI

// The mode object of a running game: scores each shot by its landing surface
// through the game's rule and decides what a time-out does, when the next turn
// starts and when the game is over. The settings copy it from the scene's mode
// template for every game; every device runs its own.
class Mode : public Engine::Cloneable<Mode>, public MatchMode {
public:
    Mode() = default;
    // Modes derived from this one are copied by their copy constructors,
    // which take the same fields.
    Mode(const Mode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    // The scoring rule of this game, set when the mode is made.
    Engine::Ref<Engine::Component> rule;
    // The template of the shot-path replay; copied into the scene at Initialize.
    Engine::Ref<DrawBallPath> drawPathObj;
    // Shots in the whole game, every shot and time-out of either golfer.
    int maxTurnCount = 4;
    // The golfer whose turn ended last.
    Engine::Ref<Golfer> currentGolfer;
    int currentTurnCount = 0;

    DrawBallPath* DrawPath() const { return drawPath.Get(); }
    int MaxRoundCount() const { return maxTurnCount; }
    void SetRoundCount(int count) { currentTurnCount = count; }
    void SetRule(Engine::Component* gameRule) override { rule = gameRule; }
    // The rule by its scene object's name; AddOn without a rule.
    ERuleType RuleType() const;

    // Surfaces that count as ending in the field; only they score distance.
    static bool IsFieldIn(EFieldType type);
    static float GetDistanceByField(EFieldType type, float dist);
    // What the distance popup shows for a scored distance: no decimals, " YARD".
    static std::string DistanceText(float dist);

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void Reset() override;
    void OnStartGame(std::function<void()> onStart) override;
    // Scores the turn; the concrete modes run this first and add their steps.
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void GameEnd() override {}
    void DoRematch() override {}
    void OnShooting() override {}
    void OnTimeOut(Golfer* golfer) override;
    // Waits, clears the shot and changes the turn; the caller starts it.
    virtual Engine::Routine SetupNextTurn(float waitTime);
    // Waits and clears the last shot; the concrete modes run their result after it.
    virtual Engine::Routine WaitForGameEnd(float waitTime);

    void SetCurrentTurnCount(int value) override { currentTurnCount = value; }
    DrawBallPath* PathReplay() const override { return DrawPath(); }

protected:
    Engine::Ref<GameManager> gameManager;
    Engine::Ref<UI::MatchHUD> gameHUD;
    Engine::Ref<DrawBallPath> drawPath;
    Engine::Ref<UI::UIPopup> distancePopup;

    // The sound fades, the ball's trail goes out, the shot camera goes back.
    static void ClearShot(Golfer* golfer);
    // The next shot opens on one device's own game: a new wind when asked, the caddie at
    // rest, the game ready.
    void OpenNextTurn(bool newWind);

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields =
        Engine::SceneFields<Mode>(&Mode::rule, &Mode::drawPathObj, &Mode::maxTurnCount);
};

}  // namespace Vantor
