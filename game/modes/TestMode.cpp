/*
 * Turns each finished shot into a landing effect, a HUD dot and either the end of the game or a
 * timed next turn. OnTurnEnd drives this: after the base class's handling it compares
 * currentTurnCount with maxTurnCount, then calls GameEnd or draws the wind and starts
 * SetupNextTurn. In a networked game the host clears the ready flags and starts the rematch.
 */
#include "game/modes/TestMode.h"

#include "game/core/EffectManager.h"
#include "game/core/MatchHUD.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/TurnInfo.h"
#include "game/core/MatchAvatar.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor {

// Both fairway types share one effect, and a surface without a case of its own counts as "ob".
const char* TestMode::LandingEffect(EFieldType fieldType) {
    switch (fieldType) {
        case EFieldType::Hazard:
            return "hazard";
        case EFieldType::Fairway:
        case EFieldType::Fairway2:
            return "fairway";
        case EFieldType::Rough:
            return "rough";
        case EFieldType::Bunker:
            return "bunker";
        default:
            return "ob";
    }
}

void TestMode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    Mode::Initialize(newGameManager, newGameInfo);
    if (auto* im = InterfaceManager::Instance()) currentTunrPlayerPopup = im->GetPopup("turn");
}

void TestMode::OnStartGame(std::function<void()> onStart) {
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(1);
    Mode::OnStartGame(std::move(onStart));
}

void TestMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) {
    // A turn that ran out of time has no landing to show.
    if (!isTimeOut)
        if (EffectManager* effects = EffectManager::Instance())
            effects->Show(LandingEffect(fieldType));
    Mode::OnTurnEnd(golfer, ballDist, fieldType, isTimeOut);
    currentGolfer = golfer;
    bool fieldIn = IsFieldIn(fieldType);
    if (gameManager) gameManager->SetBallCountStatus(fieldIn);
    if (gameHUD && golfer) {
        // Slot 0 is this device's own golfer and slot 1 the other one.
        int slot = gameManager && golfer == gameManager->GetOwnerGolfer() ? 0 : 1;
        gameHUD->DrawBallCountIndex(slot, static_cast<int>(golfer->TurnInfo().IsFields.size()) - 1,
                                    fieldIn);
    }
    if (currentTurnCount >= maxTurnCount) {
        GameEnd();
        return;
    }
    // The next turn's wind is drawn now, so the host's draw reaches the other
    // device during the wait and both show the same wind when the turn opens.
    if (gameManager) gameManager->UpdateWindInfo();
    StartCoroutine(SetupNextTurn(NextTurnWait));
}

void TestMode::GameEnd() {
    if (gameManager) gameManager->SetGameState(EGameState::End);
    // The host asks everyone to get ready again before a rematch.
    NetworkManager* net = NetworkManager::Instance();
    // Ready flags exist to be cleared just on the host of a multiplayer game; other devices stop
    // here.
    if (!net || !net->IsServer() || !net->IsMultiPlay()) return;
    for (int i = 0; i < net->ConnectPlayerCount(); ++i)
        if (Player* p = net->GetPlayerByID(i)) p->SetReadyFlag(false);
}

void TestMode::DoRematch() {
    if (gameManager && gameManager->isServer()) gameManager->RpcStartRematch();
}

Engine::Routine TestMode::SetupNextTurn(float waitTime) {
    co_await Mode::SetupNextTurn(waitTime);
    if (!gameManager) co_return;
    if (gameHUD)
        if (UI::MatchAvatar* avatar = gameHUD->Avatar())
            avatar->OnUpdate(EBallFlightType::None, false);
    // The game may have ended during the wait, and setting it ready then would reopen it.
    if (gameManager->GameState() != EGameState::End) gameManager->SetGameReady();
}

}  // namespace Vantor
