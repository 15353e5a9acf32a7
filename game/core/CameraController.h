#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/ECameraState.h"

namespace Vantor {

class Golfer;
class GolfBall;

// The shot camera on the main camera. Before the shot it orbits the ball
// within its limit; after the release it rises looking at the ball, then
// chases it (from the side, or closer for a perfect shot), backs away from
// water and stops with the ball. Its state goes into the owner golfer's
// resync snapshot as it runs.
class CameraController : public Engine::Cloneable<CameraController> {
public:
    CameraController() = default;

    // Scene-set.
    Engine::Vector3 baseChaseToSwitchPos{50, -30, 50};
    Engine::Vector3 baseChaseToDist{7, 22, -12};
    float baseChaseSpeedInterval = 0.005f;
    float perfectSwitchHeight = -5.f;
    Engine::Vector3 perfectChaseToSwitchPos{10, -5, 30};
    float pefectChaseSpeed = 5.f;

    // The golfer whose resync snapshot receives the camera's state.
    Engine::Ref<Golfer> ownerGolfer;
    // The ball of the current turn (none between turns).
    Engine::Ref<GolfBall> target;
    ECameraState state = ECameraState::None;
    float maxAngle = 15.f;
    // How often SetupLocation ran (for the golfer's checks).
    int setupLocationCalls = 0;

    ECameraState State() const { return state; }
    float EulerY() const;
    GolfBall* Ball() const { return target.Get(); }
    void SetOwnerGolfer(Golfer* golfer);
    // Start pose from the object tagged "CameraPoint".
    void SetupLocation();
    void SetupTarget(GolfBall* currentBall);
    // The orbit while aiming, `dist` degrees, held within maxAngle.
    void RotateCamera(float dist);
    void ChangeState(ECameraState newState);
    void OnReset();
    void SetResetTransform();
    void SetCameraInfo(ECameraState s, Engine::Vector3 position, float eulerY);
    void SetCameraInfo(ECameraState s, Engine::Vector3 position, Engine::Vector3 wantedPosition,
                       Engine::Quaternion rotation, float eulerY, float damping, float chaseSpeed);
    Engine::Quaternion RotateAround(Engine::Vector3 center, Engine::Vector3 axis, float angle);
    void StartCamera() { ChangeState(ECameraState::Look); }
    // One physics step of the current state.
    void Step();
    void FixedUpdate() override { Step(); }

    float Damping() const { return damping; }
    float ChaseSpeed() const { return chaseSpeed; }
    Engine::Vector3 TargetPos() const { return targetPos; }
    Engine::Vector3 WantedPos() const { return wantedPos; }
    Engine::Vector3 PerfectChaseOffset() const { return perfectChaseOffset; }
    Engine::Vector3 OffsetToBall() const { return offsetToBall; }
    Engine::Vector3 OriginPos() const { return originPos; }

private:
    Golfer* Owner();
    void WriteSnapshotState(ECameraState s);
    void WriteSnapshotChase();
    void WriteSnapshotWanted(Engine::Vector3 p);

    Engine::Vector3 targetPos;
    Engine::Vector3 offsetToBall;
    float damping = 0;
    float chaseSpeed = 0;
    Engine::Vector3 perfectChaseOffset;
    bool isDampingAxisZ = true;
    Engine::Vector3 wantedPos;
    bool isPerfectShot = false;
    Engine::Vector3 originPos;
    Engine::Vector3 originAngle;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<CameraController>(
        &CameraController::baseChaseToSwitchPos, &CameraController::baseChaseToDist,
        &CameraController::baseChaseSpeedInterval, &CameraController::perfectSwitchHeight,
        &CameraController::perfectChaseToSwitchPos, &CameraController::pefectChaseSpeed,
        &CameraController::maxAngle);
};

}  // namespace Vantor
