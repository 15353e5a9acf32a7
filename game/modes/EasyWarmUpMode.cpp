/*
 * Ends a warm-up turn: the base mode scores the shot, a success or fail effect follows from the
 * landing surface, and then either the next turn is scheduled or the game ends.
 */
#include "game/modes/EasyWarmUpMode.h"

#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/MatchHUD.h"
#include "game/core/TurnInfo.h"

namespace Vantor {

void EasyWarmUpMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType,
                               bool isTimeOut) {
    // The base records the field-in flag of the shot.
    Mode::OnTurnEnd(golfer, ballDist, fieldType, isTimeOut);
    currentGolfer = golfer;
    const bool fieldIn = IsFieldIn(fieldType);
    if (!isTimeOut) ShowEffect(fieldIn ? "success" : "fail");
    // The base has already pushed this shot's flag, so the third shot has size 3 and marks index
    // 2.
    if (gameHUD && golfer)
        gameHUD->DrawBallCountIndex(0, static_cast<int>(golfer->TurnInfo().IsFields.size()) - 1,
                                    fieldIn);
    if (currentTurnCount < maxTurnCount)
        StartCoroutine(SetupNextTurn(1.5f));
    else
        GameEnd();
}

Engine::Routine EasyWarmUpMode::SetupNextTurn(float waitTime) {
    co_await Mode::SetupNextTurn(waitTime);
    OpenNextTurn(true);
}

}  // namespace Vantor
