#pragma once
#include "game/core/ShotFlow.h"

namespace Vantor {

// The balls' view of the match, answered by the World's match flow manager
// and connection manager. The match flow manager installs it when it is created.
class MatchShotFlow final : public ShotFlow {
public:
    bool IsMultiPlay() const override;
    bool IsHost() const override;
    void OnShooting(EBallFlightType flightType, bool isPerfectShot) override;
    void CmdSetupNextTurn(Engine::Vector3 ballPosition, EFieldType fieldType) override;
    void SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType) override;
    void GetOtherPlayerState(std::function<void(const std::string&)> onState) override;
    void OnDropOtherPlayer() override;
    Golfer* LocalGolfer() const override;
    void UpdatePlayFabSyncData(std::function<void()> done) override;
    void ShootShow() override;
    DrawBallPath* PathReplay() const override;
};

}  // namespace Vantor
