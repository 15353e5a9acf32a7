#pragma once
#include "engine/routine/Routine.h"
#include "game/modes/Mode.h"

namespace Vantor {

class TutorialController;

// The tutorial game: scores each shot as any game does and moves the scene's script on.
// A field-in shot leads to the next step; any other shot tries the same step again.
class TutorialMode : public Engine::Cloneable<TutorialMode, Mode> {
public:
    TutorialMode() = default;
    TutorialMode(const TutorialMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    static constexpr float StepWait = 1.5f;

    Engine::Ref<TutorialController> controller;

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    Engine::Routine SetupNextTurn(float waitTime) override;

private:
    Engine::Routine WaitForNextStep();

public:
    static constexpr auto kSceneFields = Engine::SceneFields<TutorialMode>(Mode::kSceneFields);
};

}  // namespace Vantor
