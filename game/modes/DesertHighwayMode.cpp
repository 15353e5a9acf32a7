/*
 * Scores a driving mode by whether the ball is inside the goal area when the turn ends. The goal
 * area's callback keeps isSuccessTurn current, OnTurnEnd records and shows the result, and then
 * either SetupNextTurn prepares another turn or the game ends.
 */
#include "game/modes/DesertHighwayMode.h"

#include <string>

#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/GoalArea.h"
#include "game/core/Golfer.h"
#include "game/core/MatchHUD.h"
#include "game/core/SoundManager.h"
#include "game/core/TurnInfo.h"
#include "game/modes/Rule.h"

namespace Vantor {

void DesertHighwayMode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    Mode::Initialize(newGameManager, newGameInfo);
    goalArea = world().FindObjectOfType<GoalArea>();
    if (!goalArea) {
        ShowError("Initialize Failed...");
        return;
    }
    Engine::Ref<DesertHighwayMode> self(this);
    // The goal area keeps this callback, so it holds a Ref and does nothing once the mode is gone.
    goalArea->Setup([self](bool inside) {
        if (DesertHighwayMode* m = self.Get()) m->SetSuccessTurn(inside);
    });
}

void DesertHighwayMode::OnStartGame(std::function<void()> onStart) {
    SingleplayMode::OnStartGame(std::move(onStart));
    if (goalArea) goalArea->ResetEffect();
}

void DesertHighwayMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType, bool isTimeOut) {
    // A repeated end of the same turn takes one off the round count and records nothing. A timeout
    // passes this check and leaves the flag false.
    if (isAlreadyTurnEnd && !isTimeOut) {
        if (gameManager) gameManager->SetRoundCount(gameManager->RoundCount() - 1);
        return;
    }
    isAlreadyTurnEnd = !isTimeOut;
    currentGolfer = golfer;
    if (!isTimeOut) {
        if (isSuccessTurn) {
            ShowEffect("success");
        } else {
            if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("OBCrowd");
            ShowEffect("fail");
        }
    }
    RecordShot(golfer, isSuccessTurn);
    if (golfer) {
        ::TurnInfo& info = golfer->TurnInfo();
        // The measured drive, whatever it landed on.
        if (auto* r = dynamic_cast<Rule*>(rule.Get()))
            r->SetVantor(info, ballDist);
        else
            info.SetTotalDistance(ballDist);
        if (gameHUD) gameHUD->OnUpdateDistanceUI(info.bestDistance, info.totalDistance);
    }
    // With maxTurnCount at 3, a count of 2 sets up another turn and 3 ends the game.
    if (currentTurnCount < maxTurnCount) {
        StartCoroutine(SetupNextTurn(1.5f));
    } else {
        isSuccessTurn = false;
        GameEnd();
    }
}

Engine::Routine DesertHighwayMode::SetupNextTurn(float waitTime) {
    co_await Mode::SetupNextTurn(waitTime);
    // Cleared after the base class's wait, and before SetGameReady, so the next shot does not
    // inherit this result.
    isSuccessTurn = false;
    if (goalArea) goalArea->ResetEffect();
    if (gameManager) gameManager->SetGameReady();
}

}  // namespace Vantor
