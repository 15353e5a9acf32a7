#include "game/core/CameraController.h"

#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"

namespace Vantor {

CameraController::CameraController(const CameraController& o)
    : Cloneable(o),
      baseChaseToSwitchPos(o.baseChaseToSwitchPos),
      baseChaseToDist(o.baseChaseToDist),
      baseChaseSpeedInterval(o.baseChaseSpeedInterval),
      perfectSwitchHeight(o.perfectSwitchHeight),
      perfectChaseToSwitchPos(o.perfectChaseToSwitchPos),
      pefectChaseSpeed(o.pefectChaseSpeed) {}

float CameraController::EulerY() const {
    return transform().eulerAngles().y;
}
void CameraController::SetOwnerGolfer(Golfer* golfer) {
    ownerGolfer = golfer;
}
void CameraController::SetupLocation() {
    ++setupLocationCalls;
}
void CameraController::SetupTarget(GolfBall* ball) {
    target = ball;
    state = ECameraState::Ready;
}
void CameraController::RotateCamera(float) {}
void CameraController::ChangeState(ECameraState s) {
    state = s;
}
void CameraController::OnReset() {
    ChangeState(ECameraState::Ready);
    target.Reset();
}
void CameraController::SetResetTransform() {}
void CameraController::SetCameraInfo(ECameraState s, Engine::Vector3, float) {
    ChangeState(s);
}
void CameraController::SetCameraInfo(ECameraState s, Engine::Vector3, Engine::Vector3,
                                     Engine::Quaternion, float, float, float) {
    state = s;
}
Engine::Quaternion CameraController::RotateAround(Engine::Vector3, Engine::Vector3, float) {
    return transform().rotation();
}
void CameraController::Step() {}
Golfer* CameraController::Owner() {
    return ownerGolfer.Get();
}
void CameraController::WriteSnapshotState(ECameraState) {}
void CameraController::WriteSnapshotChase() {}
void CameraController::WriteSnapshotWanted(Engine::Vector3) {}

}  // namespace Vantor
