#include "game/modes/Mode.h"

#include "game/core/CameraController.h"
#include "game/core/DrawBallPath.h"
#include "game/core/GameHUD.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/SoundManager.h"
#include "game/core/UIWind.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

ERuleType Mode::RuleType() const {
    if (rule && rule->gameObject().name == ToString(ERuleType::LongHit)) return ERuleType::LongHit;
    return ERuleType::AddOn;
}

bool Mode::IsFieldIn(EFieldType fieldType) {
    switch (fieldType) {
        case EFieldType::Fairway:
        case EFieldType::Fairway2:
        case EFieldType::Rough:
        case EFieldType::Bunker:
        case EFieldType::Road:
        case EFieldType::Rock:
            return true;
        default:
            return false;
    }
}

DrawBallPath* Mode::PathReplay() const {
    return drawPath.Get();
}

void Mode::Initialize(GameManager* gm, UI::GameHUD* hud) {
    gameManager = gm;
    gameHUD = hud;
    if (gm && drawPath) {
        Engine::Ref<DrawBallPath> path = drawPath;
        gm->onReset.Add([path] {
            if (DrawBallPath* p = path.Get()) p->Reset();
        });
    }
    if (auto* im = InterfaceManager::Instance()) distancePopup = im->GetPopup("distance");
}

void Mode::Reset() {
    currentTurnCount = 0;
    if (!gameManager) return;
    for (const auto& g : gameManager->GolferList())
        if (g) g->ResetTurn();
}

void Mode::OnStartGame(std::function<void()>) {
    if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetActiveArrow(true);
    if (gameManager) gameManager->SetGameReady();
}

void Mode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool) {
    if (!golfer) return;
    ::TurnInfo& info = golfer->TurnInfo();
    bool fieldIn = IsFieldIn(fieldType);
    info.IsFields.push_back(fieldIn);
    if (fieldType == EFieldType::Fairway || fieldType == EFieldType::Fairway2)
        ++info.inFairwayCount;
    // Only a shot that ends in the field scores its distance.
    float scored = fieldIn ? ballDist : 0.f;
    if (RuleType() == ERuleType::LongHit)
        info.SetBestDistance(scored);
    else
        info.SetTotalDistance(scored);
}

void Mode::GameEnd() {
    if (gameManager) gameManager->SetGameState(EGameState::End);
}

void Mode::OnTimeOut(Golfer* golfer) {
    if (golfer) {
        golfer->ResetControl();
        if (golfer->Ball) golfer->Ball->gameObject().SetActive(false);
    }
    StartCoroutine(ShowTimeOut());
    OnTurnEnd(golfer, 0, EFieldType::None, true);
}

void Mode::SetupNextTurn(float waitTime) {
    StartCoroutine(WaitThenChangeTurn(waitTime));
}

void Mode::WaitForGameEnd(float waitTime) {
    StartCoroutine(WaitThenGameEnd(waitTime));
}

Engine::Routine Mode::ShowTimeOut() {
    auto* im = InterfaceManager::Instance();
    UI::UIPopup* popup = im ? im->ShowPopup("timeOut", true) : nullptr;
    if (!popup) co_return;
    Engine::Ref<UI::UIPopup> shown(popup);
    co_await Engine::WaitForSeconds{2.f};
    if (shown) shown->Hide(true);
}

// The shot is over: its sound fades, the ball's trail goes out and the
// golfer's shot camera goes back to its start pose.
void Mode::ClearShot(Golfer* golfer) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSound(true, 1);
    if (!golfer) return;
    if (GolfBall* ball = golfer->Ball.Get()) ball->SetDisableTrail();
    if (CameraController* cam = golfer->CameraCtrl()) cam->SetResetTransform();
}

Engine::Routine Mode::WaitThenChangeTurn(float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    if (!gameManager) co_return;
    ClearShot(gameManager->CurrentGolfer());
    gameManager->ChangeTurn();
    // The next shot may begin.
    if (gameManager->GameState() != EGameState::End) gameManager->SetGameReady();
}

Engine::Routine Mode::WaitThenGameEnd(float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    if (gameManager) ClearShot(gameManager->CurrentGolfer());
    GameEnd();
}

}  // namespace Vantor
