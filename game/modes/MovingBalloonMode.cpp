/*
 * Decides a turn by whether the balloon was touched, not by where the ball lies. A hit shows
 * success, waits, raises the round count and calls OnTurnEnd; the ball's own rest can call it too.
 * isAlreadyTurnEnd lets the first of the two through and is cleared by the next shot, while
 * isHitBalloon lasts until the next turn is set up.
 */
#include "game/modes/MovingBalloonMode.h"

#include "engine/scene/World.h"
#include "game/core/BalloonControl.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"

namespace Vantor {

void MovingBalloonMode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    Mode::Initialize(newGameManager, newGameInfo);
    Engine::GameObject* balloon = world().FindWithTag("Balloon");
    balloonCtrl = balloon ? balloon->GetComponent<BalloonControl>() : nullptr;
    if (!balloonCtrl) {
        ShowError("Initialize Failed...");
        return;
    }
    Engine::Ref<MovingBalloonMode> self(this);
    balloonCtrl->Setup([self] {
        if (MovingBalloonMode* m = self.Get()) m->OnHitBalloon();
    });
}

void MovingBalloonMode::ShowBalloonOnNewPath() {
    // A balloon still in view after a miss keeps its path; only a hidden one is shown again on a
    // new path.
    if (!balloonCtrl || balloonCtrl->gameObject().activeSelf()) return;
    balloonCtrl->gameObject().SetActive(true);
    balloonCtrl->OnUpdatePath();
}

void MovingBalloonMode::OnStartGame(std::function<void()> onStart) {
    SingleplayMode::OnStartGame(std::move(onStart));
    isHitBalloon = false;
    ShowBalloonOnNewPath();
}

void MovingBalloonMode::OnHitBalloon() {
    isHitBalloon = true;
    StartCoroutine(WaitForTurnEnd());
}

Engine::Routine MovingBalloonMode::WaitForTurnEnd() {
    ShowEffect("success");
    co_await Engine::WaitForSeconds{HitTurnEndSeconds};
    if (!gameManager) co_return;
    gameManager->SetRoundCount(gameManager->RoundCount() + 1);
    OnTurnEnd(gameManager->CurrentGolfer(), 0, EFieldType::Fairway, false);
}

void MovingBalloonMode::OnTurnEnd(Golfer* golfer, float, EFieldType, bool isTimeOut) {
    // Whichever end comes second is undone: a count raised from 3 to 4 returns to 3, and nothing
    // is recorded twice. A time-out passes this check.
    if (isAlreadyTurnEnd && !isTimeOut) {
        // The second turn end of a hit shot: the count it raised goes back.
        if (gameManager) gameManager->SetRoundCount(gameManager->RoundCount() - 1);
        return;
    }
    isAlreadyTurnEnd = !isTimeOut;
    currentGolfer = golfer;
    if (!isHitBalloon && !isTimeOut) ShowEffect("fail");
    RecordShot(golfer, isHitBalloon);
    if (currentTurnCount < maxTurnCount)
        StartCoroutine(SetupNextTurn(1.5f));
    else
        GameEnd();
}

Engine::Routine MovingBalloonMode::SetupNextTurn(float waitTime) {
    co_await Mode::SetupNextTurn(waitTime);
    // The flag is cleared only here because it tells a hit turn, which needs the balloon back,
    // from a miss.
    if (isHitBalloon) {
        isHitBalloon = false;
        ShowBalloonOnNewPath();
    }
    if (balloonCtrl) balloonCtrl->UpdateTurn();
    OpenNextTurn(false);
}

}  // namespace Vantor
