#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class EventSystem;
class GraphicRaycaster;
}  // namespace Engine

namespace Vantor {

class CameraController;
class Golfer;
namespace UI {
class UIController;
}

// The swing input on every golfer. On the device that controls the golfer it
// reads the held touch: a drag that starts beside the ball orbits the shot
// camera, a touch that starts on the ball opens the swing controller and
// feeds it the finger. In an online game every step is mirrored to the peer
// (display only: the shot itself travels as the shot record).
class InputControl : public Engine::Cloneable<InputControl, Engine::Net::NetworkBehaviour> {
public:
    using MessageId = Engine::Net::MessageId;
    static constexpr uint32_t kCmdShowController =
        MessageId::Command("InputControl", "CmdShowController");
    static constexpr uint32_t kRpcShowController =
        MessageId::Rpc("InputControl", "RpcShowController");
    static constexpr uint32_t kCmdUpdateInputPosition =
        MessageId::Command("InputControl", "CmdUpdateInputPosition");
    static constexpr uint32_t kRpcUpdateInputPosition =
        MessageId::Rpc("InputControl", "RpcUpdateInputPosition");
    static constexpr uint32_t kCmdCameraRotate =
        MessageId::Command("InputControl", "CmdCameraRotate");
    static constexpr uint32_t kRpcCameraRotate = MessageId::Rpc("InputControl", "RpcCameraRotate");
    static constexpr uint32_t kCmdOnAfterShooting =
        MessageId::Command("InputControl", "CmdOnAfterShooting");
    static constexpr uint32_t kRpcOnAfterShooting =
        MessageId::Rpc("InputControl", "RpcOnAfterShooting");
    static constexpr uint32_t kCmdUpdateArrowAngle =
        MessageId::Command("InputControl", "CmdUpdateArrowAngle");
    static constexpr uint32_t kCmdOnSyncDataRequest =
        MessageId::Command("InputControl", "CmdOnSyncDataRequest");
    static constexpr uint32_t kRpcOnSyncDataRequest =
        MessageId::Rpc("InputControl", "RpcOnSyncDataRequest");

    InputControl();
    // A copy of a template keeps only what the scene sets.
    InputControl(const InputControl& o);
    ~InputControl() override;

    // Input is accepted at all (IsUsalbe).
    bool bUsable = false;
    // The current touch began on the ball image.
    bool HasBall = false;

    bool IsUsalbe() const { return bUsable; }
    void SetUsalbe(bool value) { bUsable = value; }

    // --- what the golfer reads on release ------------------------------------
    // (sideways pull x 0.04, 0, power rate).
    Engine::Vector3 PullingPower() const;
    // Degrees, positive to the right of straight up, rounded to 0.1.
    float ArrowAngle() const;
    // The touch began on the ball and the power rate reaches 0.55.
    bool IsShooting() const;
    float CurveValue() const;
    UI::UIController* Controller() const { return controller.Get(); }
    bool IsControllerActive() const { return bContorllerActive; }

    // --- set-up and per frame --------------------------------------------------
    // Binds the golfer and its shot camera, finds the event system, the
    // controller canvas raycaster and the swing controller.
    void Initialize(Golfer* golfer);
    // The swing controller stores the tee ball's screen position.
    void Setup();
    // One frame of a held touch, in normalized screen coordinates.
    void OnInput(Engine::Vector2 inputPosition);
    // Ends the touch (a shot when `bShooting`), mirrored to the peer.
    void Reset(bool bShooting);
    void ShowBallImage();
    void SetBallRotationY(float rotY) { standardBallRotY = rotY; }
    // One step of the camera orbit, mirrored to the peer.
    void SetCameraRotate(float distance);
    void CameraRotateFromClient(float distance);
    void UpdateInputPosition(Engine::Vector2 inputPos);
    // Every part of the swing controller on or off.
    void SetActiveAll(bool value);
    void SetControllerByItem(Golfer* golfer, const std::string& ballImage,
                             const std::string& ballId);
    // The camera-turn amount of the last frame (kept across touches).
    float PrevSwipeDistance() const { return prevSwipeDistance; }
    // The last synchronized values.
    Engine::Vector3 SyncedArrowAngle() const { return arrowEulerAngle; }
    Engine::Vector2 SyncedInputPos() const { return prevInputPos; }

    // --- peer messages -----------------------------------------------------------
    void CmdShowController(Engine::Vector3 inputPos);
    void RpcShowController(Engine::Vector3 inputPos);
    void CmdUpdateInputPosition(Engine::Vector2 inputPos);
    void RpcUpdateInputPosition(Engine::Vector2 inputPos);
    void CmdCameraRotate(float distance);
    void RpcCameraRotate(float distance);
    void CmdOnAfterShooting(bool bShooting, Engine::Vector3 arrowAngle);
    void RpcOnAfterShooting(bool bShooting, Engine::Vector3 arrowAngle);
    void CmdUpdateArrowAngle(Engine::Vector3 angle);
    void CmdOnSyncDataRequest();
    void RpcOnSyncDataRequest();
    void OnSyncDataRequest();
    void DoReciveSyncDataRequest();

    // The synchronized state, in wire order: the arrow's Euler angles, then the input.
    struct SwingState {
        Engine::Vector3 arrowEulerAngle;
        Engine::Vector2 inputPos;
        template <class S>
        constexpr void Wire(S& s) {
            s(arrowEulerAngle, inputPos);
        }
    };

    const Engine::Net::MessageTable& Messages() const override;
    bool OnSerialize(Engine::Net::NetworkWriter& w, bool initialState) override;
    void OnDeserialize(Engine::Net::NetworkReader& r, bool initialState) override;
    void PreStartClient() override {}

    // Kept for the golfer's own checks: what it asked for, in order.
    Engine::Ref<Golfer> golfer;
    std::vector<bool> resets;
    std::vector<Engine::Vector2> inputs;
    std::string controllerBallId;
    bool activeAll = true;
    int setupCalls = 0;

    // The pull and arrow angle a golfer without a swing controller (a
    // scripted one) sets directly; read only while no controller is bound.
    Engine::Vector3 pullingPower;
    float arrowAngle = 0;

private:
    bool IsMultiPlay() const;
    // Camera drag: true when the camera turned this frame.
    bool UpdateCameraDrag(Engine::Vector2 pixels);
    void OnRaycast(Engine::Vector2 pixels);
    void RotateBallToControl();
    void OnAfterShooting(bool bShooting);
    void OnActiveController(bool bShooting, Engine::Vector3 angle);

protected:
    // Message bodies: what a received message does on this device.
    void CmdShowControllerBody(Engine::Vector3 inputPos);
    void RpcShowControllerBody(Engine::Vector3 inputPos);
    void CmdUpdateInputPositionBody(Engine::Vector2 inputPos);
    void RpcUpdateInputPositionBody(Engine::Vector2 inputPos);
    void CmdCameraRotateBody(float distance);
    void RpcCameraRotateBody(float distance);
    void CmdOnAfterShootingBody(bool bShooting, Engine::Vector3 angle);
    void RpcOnAfterShootingBody(bool bShooting, Engine::Vector3 angle);
    void CmdUpdateArrowAngleBody(Engine::Vector3 angle);
    void CmdOnSyncDataRequestBody();
    void RpcOnSyncDataRequestBody();

private:
    Engine::Ref<Engine::GraphicRaycaster> raycast;
    Engine::Ref<Engine::EventSystem> eventSystem;
    Engine::PointerEventData pointerEvent;
    std::vector<Engine::RaycastResult> results;
    Engine::Ref<Golfer> ownerGolfer;
    Engine::Ref<UI::UIController> controller;
    Engine::Ref<CameraController> cameraComp;
    // Synchronized (hand-written state): arrow Euler angles, then the input.
    Engine::Vector2 prevInputPos;
    Engine::Vector3 arrowEulerAngle;
    Engine::Vector2 relativeInputPos;
    bool bContorllerActive = false;
    bool touchBegan = false;
    float prevInputPosX = 0;
    float standardBallRotY = 0;
    float prevSwipeDistance = 0;
};

static_assert(InputControl::kCmdShowController == 0xe3dc0decu);
static_assert(InputControl::kRpcShowController == 0x8edbc342u);
static_assert(InputControl::kCmdUpdateInputPosition == 0x74c89537u);
static_assert(InputControl::kRpcUpdateInputPosition == 0x4112c5a1u);
static_assert(InputControl::kCmdCameraRotate == 0xe00de913u);
static_assert(InputControl::kRpcCameraRotate == 0xe506fbe9u);
static_assert(InputControl::kCmdOnAfterShooting == 0xee3600adu);
static_assert(InputControl::kRpcOnAfterShooting == 0xa32cf617u);
static_assert(InputControl::kCmdUpdateArrowAngle == 0x5a505aa6u);
static_assert(InputControl::kCmdOnSyncDataRequest == 0x6fbde1b8u);
static_assert(InputControl::kRpcOnSyncDataRequest == 0xc2cd24a2u);

}  // namespace Vantor
