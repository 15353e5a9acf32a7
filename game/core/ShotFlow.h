#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/EBallFlightType.h"
#include "game/core/EFieldType.h"
#include "services/common/Registered.h"

namespace Engine {
class GameObject;
}

namespace Vantor {

class DrawBallPath;
class Golfer;

// What a ball and the swing ask of the match around them: the shot notice, the turn end
// with its resting point, the local player's golfer and the mode's path replay. The match
// flow manager registers its own (MatchShotFlow); the practice drive has its own. Without
// one there is no match: the device is its own host, and shots and turn ends go nowhere.
class ShotFlow : public Services::Registered<ShotFlow> {
public:
    static constexpr const char* NotAvailable =
        "[ShotFlow] not available: no match flow, shots and turn ends go nowhere";
    virtual ~ShotFlow() = default;
    // The game type is Multiplay.
    virtual bool IsMultiPlay() const { return false; }
    virtual bool IsHost() const { return true; }
    virtual void OnShooting(EBallFlightType flightType, bool isPerfectShot) {
        (void)flightType, (void)isPerfectShot;
    }
    // The host's turn-end command: measures and tells every device.
    virtual void CmdSetupNextTurn(Engine::Vector3 ballPosition, EFieldType fieldType) {
        (void)ballPosition, (void)fieldType;
    }
    // The turn end on this device only.
    virtual void SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType) {
        (void)ballPosition, (void)fieldType;
    }
    // A client asks for the other participant's published presence; the answer
    // ("Pause", "PlayGame", ...) is handed to `onState` when one is known.
    virtual void GetOtherPlayerState(std::function<void(const std::string&)> onState) {
        (void)onState;
    }
    virtual void OnDropOtherPlayer() {}
    virtual Golfer* LocalGolfer() const { return nullptr; }
    virtual DrawBallPath* PathReplay() const { return nullptr; }
    // Stores the match sync data, then calls `done` (nothing is stored here).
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
};

}  // namespace Vantor
