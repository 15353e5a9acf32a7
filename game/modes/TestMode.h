#pragma once
#include "game/modes/Mode.h"

namespace Vantor {

namespace UI {
class UIPopup;
}

// The mode of a course opened directly, also used for a short game on one or
// two devices until the match modes take over: each golfer shoots in turn
// until maxTurnCount shots, with the landing effect of every shot and a new
// wind for every turn.
class TestMode : public Engine::Cloneable<TestMode, Mode> {
public:
    TestMode() = default;
    TestMode(const TestMode& o) : Cloneable(o) {}

    // Seconds from a turn's end to the next turn.
    static constexpr float NextTurnWait = 2.f;
    // The landing effect of a surface.
    static const char* LandingEffect(EFieldType fieldType);

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    // The game stops after its last shot; the devices wait for a rematch.
    void GameEnd() override;
    void DoRematch() override;
    Engine::Routine SetupNextTurn(float waitTime) override;

protected:
    Engine::Ref<UI::UIPopup> currentTunrPlayerPopup;
};

}  // namespace Vantor
