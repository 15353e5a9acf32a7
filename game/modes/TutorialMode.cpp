/*
 * Drives the tutorial game's turns and passes each shot's outcome to the scene's
 * TutorialController. Initialize finds the controller, OnStartGame lets it begin, and OnTurnEnd
 * starts one of two coroutines: WaitForNextStep after a field-in shot, SetupNextTurn after any
 * other. Both switch the controller's updates off before they wait.
 */
#include "game/modes/TutorialMode.h"

#include "engine/scene/World.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/modes/TutorialController.h"

namespace Vantor {

void TutorialMode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    Mode::Initialize(newGameManager, newGameInfo);
    controller = world().FindObjectOfType<TutorialController>();
    if (controller)
        controller->Init();
    else
        world().log.Error("[TutorialMode] the scene has no tutorial controller");
}

void TutorialMode::OnStartGame(std::function<void()>) {
    // No wind arrow, and the script decides when the game is ready.
    if (controller) controller->OnStartUp();
}

void TutorialMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) {
    Mode::OnTurnEnd(golfer, ballDist, fieldType, isTimeOut);
    const bool fieldIn = IsFieldIn(fieldType);
    if (!isTimeOut)
        if (EffectManager* effects = EffectManager::Instance())
            effects->Show(fieldIn ? "success" : "fail");
    if (controller) controller->SetFailed(!fieldIn);
    // Kept in the member because WaitForNextStep clears this golfer's shot only after StepWait,
    // 1.5 seconds later.
    currentGolfer = golfer;
    if (fieldIn)
        StartCoroutine(WaitForNextStep());
    else
        StartCoroutine(SetupNextTurn(StepWait));
}

Engine::Routine TutorialMode::WaitForNextStep() {
    if (controller) controller->SetActiveUpdate(false);
    co_await Engine::WaitForSeconds{StepWait};
    ClearShot(currentGolfer.Get());
    if (gameManager) gameManager->ChangeTurn();
    if (controller) {
        // One call at most runs per shot, even if it changes currentStep. In any other step the
        // script is not moved on here.
        if (controller->currentStep == TutorialController::EStep::Step6)
            controller->OnStep7();
        else if (controller->currentStep == TutorialController::EStep::Step4)
            controller->OnStep5();
    }
    if (gameManager) gameManager->SetGameReady();
}

Engine::Routine TutorialMode::SetupNextTurn(float waitTime) {
    if (controller) controller->SetActiveUpdate(false);
    co_await Mode::SetupNextTurn(waitTime);
    // Updates resume before the turn opens, so the same step is watching when the player can shoot
    // again.
    if (controller) controller->SetActiveUpdate(true);
    OpenNextTurn(true);
}

}  // namespace Vantor
