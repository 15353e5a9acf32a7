#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/core/EBallFlightType.h"
#include "game/core/EFieldType.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor {

class DrawBallPath;
class Golfer;

// What a ball asks of the match around it: the shot notice, the turn end with
// its resting point, the local player's golfer and the mode's path replay.
// The default forwards to the match flow manager of the World; tests and
// headless runs set their own.
class ShotFlowSeam {
public:
    virtual ~ShotFlowSeam() = default;
    // The game type is Multiplay.
    virtual bool IsMultiPlay() const;
    virtual bool IsHost() const;
    virtual void OnShooting(EBallFlightType flightType, bool isPerfectShot);
    // The host's turn-end command: measures and tells every device.
    virtual void CmdSetupNextTurn(Engine::Vector3 ballPosition, EFieldType fieldType);
    // The turn end on this device only.
    virtual void SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType);
    // A client asks for the other participant's published presence; the
    // answer ("Pause", "PlayGame", ...) is handed to `onState`.
    virtual void GetOtherPlayerState(std::function<void(const std::string&)> onState);
    virtual void OnDropOtherPlayer();
    virtual Golfer* LocalGolfer() const;
    virtual DrawBallPath* PathReplay() const;
    // Stores the match sync data on the back-end, then calls `done`.
    virtual void UpdatePlayFabSyncData(std::function<void()> done) {
        if (done) done();
    }
    // The ball-list button comes back when a ball touches something.
    virtual void ShootShow() {}
    // A light impact on landing, a medium one at the shot.
    virtual void Haptic(bool medium) { (void)medium; }
    // The trail effect template of a ball item, or none (normal trail).
    virtual Engine::GameObject* BallTrail(const std::string& ballId) const {
        (void)ballId;
        return nullptr;
    }

    static ShotFlowSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<ShotFlowSeam> seam);
};

}  // namespace Vantor
