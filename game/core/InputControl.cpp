#include "game/core/InputControl.h"

#include "game/core/CameraController.h"
#include "game/core/Golfer.h"
#include "game/core/UIController.h"

namespace Vantor {

InputControl::InputControl() = default;
InputControl::InputControl(const InputControl& o) : Cloneable(o) {}
InputControl::~InputControl() = default;

Engine::Vector3 InputControl::PullingPower() const {
    return pullingPower;
}
float InputControl::ArrowAngle() const {
    return arrowAngle;
}
bool InputControl::IsShooting() const {
    return pullingPower.z >= UI::UIController::MinShootingRate;
}
float InputControl::CurveValue() const {
    return 0;
}
void InputControl::Initialize(Golfer* g) {
    golfer = g;
    ownerGolfer = g;
    bUsable = false;
}
void InputControl::Setup() {
    ++setupCalls;
}
void InputControl::OnInput(Engine::Vector2 position) {
    inputs.push_back(position);
}
void InputControl::Reset(bool bShooting) {
    resets.push_back(bShooting);
    HasBall = false;
    bContorllerActive = false;
}
void InputControl::ShowBallImage() {}
void InputControl::SetCameraRotate(float distance) {
    CameraRotateFromClient(distance);
}
void InputControl::CameraRotateFromClient(float) {}
void InputControl::UpdateInputPosition(Engine::Vector2 p) {
    prevInputPos = p;
}
void InputControl::SetActiveAll(bool value) {
    activeAll = value;
}
void InputControl::SetControllerByItem(Golfer*, const std::string&, const std::string& ballId) {
    controllerBallId = ballId;
}
void InputControl::CmdShowController(Engine::Vector3) {}
void InputControl::RpcShowController(Engine::Vector3) {}
void InputControl::CmdUpdateInputPosition(Engine::Vector2) {}
void InputControl::RpcUpdateInputPosition(Engine::Vector2) {}
void InputControl::CmdCameraRotate(float) {}
void InputControl::RpcCameraRotate(float) {}
void InputControl::CmdOnAfterShooting(bool, Engine::Vector3) {}
void InputControl::RpcOnAfterShooting(bool, Engine::Vector3) {}
void InputControl::CmdUpdateArrowAngle(Engine::Vector3) {}
void InputControl::CmdOnSyncDataRequest() {}
void InputControl::RpcOnSyncDataRequest() {}
void InputControl::OnSyncDataRequest() {}
void InputControl::DoReciveSyncDataRequest() {}
const Engine::Net::MessageTable& InputControl::Messages() const {
    return NetworkBehaviour::Messages();
}
bool InputControl::OnSerialize(Engine::Net::NetworkWriter&, bool) {
    return false;
}
void InputControl::OnDeserialize(Engine::Net::NetworkReader&, bool) {}

}  // namespace Vantor
