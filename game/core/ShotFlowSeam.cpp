/*
 * Stands in for a match with inert defaults: single player, this device as host, notices dropped,
 * no golfer or replay. Get and Set reach the World's instance through SeamSlot.
 */
#include "game/core/ShotFlowSeam.h"

#include "game/core/SeamSlot.h"

namespace Vantor {

bool ShotFlowSeam::IsMultiPlay() const {
    return false;
}
bool ShotFlowSeam::IsHost() const {
    return true;
}
void ShotFlowSeam::OnShooting(EBallFlightType, bool) {}
void ShotFlowSeam::CmdSetupNextTurn(Engine::Vector3, EFieldType) {}
void ShotFlowSeam::SetupNextTurnToClient(Engine::Vector3, EFieldType) {}
// onState is never called here, so a caller must not wait for an answer.
void ShotFlowSeam::GetOtherPlayerState(std::function<void(const std::string&)>) {}
void ShotFlowSeam::OnDropOtherPlayer() {}
Golfer* ShotFlowSeam::LocalGolfer() const {
    return nullptr;
}
DrawBallPath* ShotFlowSeam::PathReplay() const {
    return nullptr;
}

ShotFlowSeam& ShotFlowSeam::Get(Engine::World& world) {
    return SeamSlot<ShotFlowSeam>::Get(world);
}
void ShotFlowSeam::Set(Engine::World& world, std::unique_ptr<ShotFlowSeam> seam) {
    SeamSlot<ShotFlowSeam>::Set(world, std::move(seam));
}

}  // namespace Vantor
