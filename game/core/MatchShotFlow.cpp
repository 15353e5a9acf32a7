/*
 * Passes the balls' calls on to the match objects that exist at that moment. The world, the
 * GameManager instance and the mode are looked up afresh on each call and no pointer is kept, so
 * this object holds no state of its own. When the target is missing, a command does nothing and a
 * query falls back to false or null, except that the host query answers true.
 */
#include "game/core/MatchShotFlow.h"

#include "engine/scene/World.h"

#include "game/core/GameManager.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchMode.h"
#include "game/core/MatchParticipant.h"
#include "game/core/MatchBallList.h"

namespace Vantor {

bool MatchShotFlow::IsMultiPlay() const {
    Engine::World* w = Engine::World::CurrentOrNull();
    return w && MatchConnection::Of(*w).IsMultiPlay();
}

bool MatchShotFlow::IsHost() const {
    Engine::World* w = Engine::World::CurrentOrNull();
    // No current world counts as hosting, the same answer the default MatchConnection gives.
    return !w || MatchConnection::Of(*w).IsServer();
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

// Without a world onState never runs. Without an opponent the request still goes out, with an
// empty id.
void MatchShotFlow::GetOtherPlayerState(std::function<void(const std::string&)> onState) {
    Engine::World* w = Engine::World::CurrentOrNull();
    if (!w) return;
    MatchParticipant* other = MatchConnection::Of(*w).OtherParticipant();
    MatchAccount::Of(*w).GetPlayerState(other ? other->PlayFabID() : std::string(),
                                        std::move(onState));
}

void MatchShotFlow::OnDropOtherPlayer() {
    if (GameManager* gm = GameManager::Instance()) gm->OnDropOtherPlayer();
}

Golfer* MatchShotFlow::LocalGolfer() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetOwnerGolfer() : nullptr;
}

// With no manager, done is dropped without being called.
void MatchShotFlow::UpdatePlayFabSyncData(std::function<void()> done) {
    if (GameManager* gm = GameManager::Instance()) gm->UpdatePlayFabSyncData(std::move(done));
}

void MatchShotFlow::ShootShow() {
    GameManager* gm = GameManager::Instance();
    if (UI::MatchBallList* list = gm ? gm->BallList() : nullptr) list->ShootShow();
}

DrawBallPath* MatchShotFlow::PathReplay() const {
    // Null can mean either no mode or a mode that has no replay.
    MatchMode* mode = GameManager::GameMode();
    return mode ? mode->PathReplay() : nullptr;
}

}  // namespace Vantor
