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
    InputControl();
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
    void CmdShowController(Engine::Vector3 p) { Send<&InputControl::CmdShowControllerBody>(p); }
    void RpcShowController(Engine::Vector3 p) { Send<&InputControl::RpcShowControllerBody>(p); }
    void CmdUpdateInputPosition(Engine::Vector2 p) {
        Send<&InputControl::CmdUpdateInputPositionBody>(p);
    }
    void RpcUpdateInputPosition(Engine::Vector2 p) {
        Send<&InputControl::RpcUpdateInputPositionBody>(p);
    }
    void CmdCameraRotate(float d) { Send<&InputControl::CmdCameraRotateBody>(d); }
    void RpcCameraRotate(float d) { Send<&InputControl::RpcCameraRotateBody>(d); }
    void CmdOnAfterShooting(bool s, Engine::Vector3 a) {
        Send<&InputControl::CmdOnAfterShootingBody>(s, a);
    }
    void RpcOnAfterShooting(bool s, Engine::Vector3 a) {
        Send<&InputControl::RpcOnAfterShootingBody>(s, a);
    }
    void CmdUpdateArrowAngle(Engine::Vector3 a) { Send<&InputControl::CmdUpdateArrowAngleBody>(a); }
    void CmdOnSyncDataRequest() { Send<&InputControl::CmdOnSyncDataRequestBody>(); }
    void RpcOnSyncDataRequest() { Send<&InputControl::RpcOnSyncDataRequestBody>(); }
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

public:
    // Every message once: wire name, listed id, body.
    static constexpr auto kMessages = Engine::Net::DeclareMessages(
        "InputControl",
        Engine::Net::Message<&InputControl::CmdShowControllerBody>("CmdShowController",
                                                                   0xe3dc0decu),
        Engine::Net::Message<&InputControl::RpcShowControllerBody>("RpcShowController",
                                                                   0x8edbc342u),
        Engine::Net::Message<&InputControl::CmdUpdateInputPositionBody>("CmdUpdateInputPosition",
                                                                        0x74c89537u),
        Engine::Net::Message<&InputControl::RpcUpdateInputPositionBody>("RpcUpdateInputPosition",
                                                                        0x4112c5a1u),
        Engine::Net::Message<&InputControl::CmdCameraRotateBody>("CmdCameraRotate", 0xe00de913u),
        Engine::Net::Message<&InputControl::RpcCameraRotateBody>("RpcCameraRotate", 0xe506fbe9u),
        Engine::Net::Message<&InputControl::CmdOnAfterShootingBody>("CmdOnAfterShooting",
                                                                    0xee3600adu),
        Engine::Net::Message<&InputControl::RpcOnAfterShootingBody>("RpcOnAfterShooting",
                                                                    0xa32cf617u),
        Engine::Net::Message<&InputControl::CmdUpdateArrowAngleBody>("CmdUpdateArrowAngle",
                                                                     0x5a505aa6u),
        Engine::Net::Message<&InputControl::CmdOnSyncDataRequestBody>("CmdOnSyncDataRequest",
                                                                      0x6fbde1b8u),
        Engine::Net::Message<&InputControl::RpcOnSyncDataRequestBody>("RpcOnSyncDataRequest",
                                                                      0xc2cd24a2u));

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

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<InputControl>();
};

}  // namespace Vantor
