#include "game/modes/TestMode.h"

#include "game/core/GameManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"

namespace Vantor {

void TestMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) {
    Mode::OnTurnEnd(golfer, ballDist, fieldType, isTimeOut);
    if (gameManager) gameManager->SetBallCountStatus(IsFieldIn(fieldType));
    if (currentTurnCount >= maxTurnCount) {
        WaitForGameEnd(waitNextTurnTime);
        return;
    }
    if (gameManager && currentTurnCount % 2 == 0) gameManager->UpdateWindInfo();
    SetupNextTurn(waitNextTurnTime);
}

void TestMode::GameEnd() {
    Mode::GameEnd();
    // The host asks everyone to get ready again before a rematch.
    NetworkManager* net = NetworkManager::Instance();
    if (!net || !net->IsServer() || !net->IsMultiPlay()) return;
    for (int i = 0; i < net->ConnectPlayerCount(); ++i)
        if (Player* p = net->GetPlayerByID(i)) p->SetReadyFlag(false);
}

void TestMode::DoRematch() {
    if (gameManager && gameManager->isServer()) gameManager->RpcStartRematch();
}

}  // namespace Vantor
