#include "game/core/MatchShotFlow.h"

#include "engine/scene/World.h"

#include "game/core/GameManager.h"
#include "game/core/MatchAccountSeam.h"
#include "game/modes/Mode.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/UIBallList.h"

namespace Vantor {

bool MatchShotFlow::IsMultiPlay() const {
    NetworkManager* net = NetworkManager::Instance();
    return net && net->IsMultiPlay();
}

bool MatchShotFlow::IsHost() const {
    NetworkManager* net = NetworkManager::Instance();
    return !net || net->IsServer();
}

void MatchShotFlow::OnShooting(EBallFlightType flightType, bool isPerfectShot) {
    if (GameManager* gm = GameManager::Instance()) gm->OnShooting(flightType, isPerfectShot);
}

void MatchShotFlow::CmdSetupNextTurn(Engine::Vector3 ballPosition, EFieldType fieldType) {
    if (GameManager* gm = GameManager::Instance()) gm->CmdSetupNextTurn(ballPosition, fieldType);
}

void MatchShotFlow::SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType) {
    if (GameManager* gm = GameManager::Instance())
        gm->SetupNextTurnToClient(ballPosition, fieldType);
}

void MatchShotFlow::GetOtherPlayerState(std::function<void(const std::string&)> onState) {
    Engine::World* w = Engine::World::CurrentOrNull();
    NetworkManager* net = NetworkManager::Instance();
    if (!w || !net) return;
    Player* other = net->GetOtherPlayer();
    MatchAccountSeam::Get(*w).GetPlayerState(other ? other->PlayFabID() : std::string(),
                                             std::move(onState));
}

void MatchShotFlow::OnDropOtherPlayer() {
    if (GameManager* gm = GameManager::Instance()) gm->OnDropOtherPlayer();
}

Golfer* MatchShotFlow::LocalGolfer() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetOwnerGolfer() : nullptr;
}

void MatchShotFlow::UpdatePlayFabSyncData(std::function<void()> done) {
    if (GameManager* gm = GameManager::Instance()) gm->UpdatePlayFabSyncData(std::move(done));
}

void MatchShotFlow::ShootShow() {
    GameManager* gm = GameManager::Instance();
    if (UI::UIBallList* list = gm ? gm->BallList() : nullptr) list->ShootShow();
}

DrawBallPath* MatchShotFlow::PathReplay() const {
    Mode* mode = GameManager::GameMode();
    return mode ? mode->drawPath.Get() : nullptr;
}

}  // namespace Vantor
