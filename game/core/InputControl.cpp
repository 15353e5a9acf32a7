/*
 * Turns one golfer's touch into a swing or a camera turn and mirrors both to the other device.
 * OnInput handles a held touch frame by frame: HasBall and bContorllerActive decide whether the
 * frame tests for the ball, opens the swing controller, moves the pull or turns the camera, and
 * Reset puts these flags back for the next touch. Controller and camera changes are applied
 * locally and, in multiplayer, sent as an Rpc from the server or as a Cmd from a client; the Body
 * methods replay them through local helpers that send nothing. Initialize has to find the
 * controller first, because without one OnInput only records positions.
 */
#include "game/core/InputControl.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/core/CameraController.h"
#include "game/core/FMath.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchScreens.h"
#include "game/core/ShotFlow.h"
#include "game/core/UIController.h"

namespace Vantor {

using Engine::Vector2;
using Engine::Vector3;

InputControl::InputControl() = default;
InputControl::~InputControl() = default;

bool InputControl::IsMultiPlay() const {
    return MatchConnection::Of(world()).GameType() == EGameType::Multiplay;
}

// --- what the golfer reads ------------------------------------------------------

Vector3 InputControl::PullingPower() const {
    return controller ? controller->GetPullingPosition() : pullingPower;
}

// The arrow's turn away from its rest angle: with initArrowRot 10 and a current z of 4 the result
// is 6 before rounding. Without a controller the stored field answers instead.
float InputControl::ArrowAngle() const {
    if (!controller) return arrowAngle;
    const UI::UIController& c = *controller;
    return FMath::RoundToDecimal(c.initArrowRot - c.ArrowEulerAngle().z, 10);
}

// With a controller this also needs HasBall, which Reset clears, so it has to be read before
// Reset.
bool InputControl::IsShooting() const {
    if (!controller) return pullingPower.z >= UI::UIController::MinShootingRate;
    return HasBall && controller->IsCanShooting();
}

float InputControl::CurveValue() const {
    return controller ? controller->GetCurveValue() : 0.f;
}

// --- set-up ---------------------------------------------------------------------------

void InputControl::Initialize(Golfer* g) {
    golfer = g;
    ownerGolfer = g;
    // CameraCtrl may be null, which leads to the world search below; a null golfer keeps a camera
    // found earlier.
    if (g) cameraComp = g->CameraCtrl();
    // One shot camera per course scene, shared by both golfers.
    if (!cameraComp) cameraComp = world().FindObjectOfType<CameraController>();
    if (!eventSystem) eventSystem = world().FindObjectOfType<Engine::EventSystem>();
    if (!eventSystem) world().log.Info("[InputEvent] Find not Event System");
    bUsable = false;
    if (!controller) {
        controller = MatchScreens::Of(world()).Screen<UI::UIController>(UI::UIController::Id);
    }
    if (!controller) controller = world().FindObjectOfType<UI::UIController>();
    if (!controller) {
        world().log.Info("[InputEvent] Find not controller UI component");
        return;
    }
    // If no raycaster is found here, OnRaycast falls back to the event system's own RaycastAll.
    if (!raycast) {
        if (auto* canvas = controller->GetComponentInParent<Engine::Canvas>())
            raycast = canvas->GetComponent<Engine::GraphicRaycaster>();
    }
}

void InputControl::Setup() {
    ++setupCalls;
    if (controller) controller->SetupBallPosition();
}

void InputControl::ShowBallImage() {
    if (controller) controller->ShowBallImage();
}

void InputControl::SetActiveAll(bool value) {
    activeAll = value;
    if (controller) controller->SetActiveAll(value);
}

void InputControl::SetControllerByItem(Golfer* g, const std::string& ballImage,
                                       const std::string& ballId) {
    controllerBallId = ballId;
    if (controller) controller->SetControllerByItem(g, ballImage, ballId);
}

// --- one frame of a held touch ---------------------------------------------------------

void InputControl::OnInput(Vector2 inputPosition) {
    inputs.push_back(inputPosition);
    if (!controller) return;
    const Engine::Screen& screen = Engine::Screen::Of(world());
    // Positions arrive as fractions of the screen: 0.5 on a 1080 pixel wide screen becomes 540.
    // The peer is sent the fraction, so differing resolutions don't matter, while the ray test and
    // camera drag work in pixels.
    const Vector2 pixels{inputPosition.x * screen.width, inputPosition.y * screen.height};

    // A pull needs three frames: the first hits the ball and sets HasBall, the second opens the
    // controller, and the third is the first whose position is applied.
    if (HasBall && bContorllerActive) {
        // The host keeps the shooting device's arrow for late joiners.
        if (IsMultiPlay()) CmdUpdateArrowAngle(controller->ArrowEulerAngle());
        if (inputPosition != prevInputPos) {
            if (IsMultiPlay()) {
                if (isServer())
                    RpcUpdateInputPosition(inputPosition);
                else
                    CmdUpdateInputPosition(inputPosition);
            }
            UpdateInputPosition(inputPosition);
        }
        // Runs after the new position has reached the controller, because the ball's heading is
        // derived from the controller's pull.
        RotateBallToControl();
        return;
    }
    if (HasBall) {
        // The first frame after a touch on the ball opens the controller; its
        // position is not applied.
        if (IsMultiPlay()) {
            const Vector3 p{inputPosition.x, inputPosition.y, 0};
            if (isServer())
                RpcShowController(p);
            else
                CmdShowController(p);
        }
        controller->SetActiveUI();
        bContorllerActive = true;
        return;
    }
    // False only on a touch's first frame, so the heading and the ray test below are taken once
    // per touch.
    if (UpdateCameraDrag(pixels)) return;
    GolfBall* ball = ownerGolfer ? ownerGolfer->Ball.Get() : nullptr;
    standardBallRotY = ball ? ball->transform().eulerAngles().y : 0.f;
    OnRaycast(pixels);
}

bool InputControl::UpdateCameraDrag(Vector2 pixels) {
    if (!touchBegan) {
        touchBegan = true;
        prevInputPosX = pixels.x;
        return false;
    }
    // The finger's offset from where it went down is a turning speed.
    SetCameraRotate((pixels.x - prevInputPosX) * 0.002f);
    return true;
}

void InputControl::OnRaycast(Vector2 pixels) {
    // Only the touch's first frame is tested: a drag beside the ball never
    // picks it up.
    if (!eventSystem) {
        results.clear();
        return;
    }
    pointerEvent.position = pixels;
    if (raycast)
        raycast->Raycast(pointerEvent, results);
    else
        eventSystem->RaycastAll(pointerEvent, results);
    // Only the front hit counts, so anything drawn over the ball blocks the pick.
    if (!results.empty() && results.front().gameObject &&
        results.front().gameObject->CompareTag("Ball"))
        HasBall = true;
    results.clear();
}

// The angle is set from the heading stored at touch start, not added to the current one, so
// repeated frames don't accumulate. With a heading of 30 and a pull x of -100 the ball faces 34.
void InputControl::RotateBallToControl() {
    GolfBall* ball = ownerGolfer ? ownerGolfer->Ball.Get() : nullptr;
    if (!ball || !controller) return;
    // Pulling left of the ball turns the shot to the right.
    ball->transform().SetEulerAngles(
        {0, standardBallRotY - controller->PullingDistance().x * 0.04f, 0});
}

void InputControl::UpdateInputPosition(Vector2 inputPos) {
    prevInputPos = inputPos;
    if (controller) controller->UpdateController(inputPos);
}

// The unsmoothed distance is sent, since each device does its own smoothing in
// CameraRotateFromClient.
void InputControl::SetCameraRotate(float distance) {
    if (IsMultiPlay()) {
        if (isServer())
            RpcCameraRotate(distance);
        else
            CmdCameraRotate(distance);
    }
    CameraRotateFromClient(distance);
}

void InputControl::CameraRotateFromClient(float distance) {
    // Moves part of the way to the new speed: a 0.02 second frame gives a factor of 0.4, so going
    // from 0 towards 0.2 yields 0.08.
    prevSwipeDistance =
        Engine::Mathf::Lerp(prevSwipeDistance, distance, Engine::Time::deltaTime() * 20);
    if (cameraComp) cameraComp->RotateCamera(prevSwipeDistance);
}

// --- release --------------------------------------------------------------------------------

void InputControl::Reset(bool bShooting) {
    resets.push_back(bShooting);
    OnAfterShooting(bShooting);
    prevInputPosX = 0;
    standardBallRotY = 0;
    HasBall = false;
    bContorllerActive = false;
    touchBegan = false;
    pullingPower = {};
    arrowAngle = 0;
}

void InputControl::OnAfterShooting(bool bShooting) {
    if (!controller) return;
    // Read once before the UI is disabled, so both devices are given the same final angle.
    const Vector3 angle = controller->ArrowEulerAngle();
    if (IsMultiPlay()) {
        if (isServer())
            RpcOnAfterShooting(bShooting, angle);
        else
            CmdOnAfterShooting(bShooting, angle);
    }
    OnActiveController(bShooting, angle);
}

void InputControl::OnActiveController(bool bShooting, Vector3 angle) {
    // The flag is inverted: a shot passes false, a cancelled pull true.
    if (controller) controller->SetDisableUI(angle, !bShooting);
}

// --- peer messages --------------------------------------------------------------------------
// The sender has applied each change itself; the host's own client skips
// the remote calls it sent.

const Engine::Net::MessageTable& InputControl::Messages() const {
    return kMessages.Table(NetworkBehaviour::Messages());
}

// A command the host sent itself runs at once on the sender: skip those, the
// sender applied the change already.
void InputControl::CmdShowControllerBody(Vector3) {
    // Both hold on a host for its own golfer. A command from the other device passes and is
    // replayed here without being forwarded.
    if (hasAuthority() && isClient()) return;
    if (controller) controller->SetActiveUI();
}
void InputControl::RpcShowControllerBody(Vector3) {
    if (isServer() || hasAuthority()) return;
    if (controller) controller->SetActiveUI();
}
void InputControl::CmdUpdateInputPositionBody(Vector2 p) {
    if (hasAuthority() && isClient()) return;
    // A bad value would otherwise be stored in prevInputPos, which OnSerialize also writes out.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        world().log.Warning("CmdUpdateInputPosition refused: not a number");
        return;
    }
    UpdateInputPosition(p);
}
void InputControl::RpcUpdateInputPositionBody(Vector2 p) {
    if (isServer() || hasAuthority()) return;
    UpdateInputPosition(p);
}
void InputControl::CmdCameraRotateBody(float d) {
    if (hasAuthority() && isClient()) return;
    // Each blend starts from the previous result, so a single NaN would stay in prevSwipeDistance
    // for good.
    if (!std::isfinite(d)) {
        world().log.Warning("CmdCameraRotate refused: not a number");
        return;
    }
    CameraRotateFromClient(d);
}
void InputControl::RpcCameraRotateBody(float d) {
    if (isServer() || hasAuthority()) return;
    CameraRotateFromClient(d);
}
void InputControl::CmdOnAfterShootingBody(bool s, Vector3 a) {
    if (hasAuthority() && isClient()) return;
    OnActiveController(s, a);
}
void InputControl::RpcOnAfterShootingBody(bool s, Vector3 a) {
    if (isServer() || hasAuthority()) return;
    OnActiveController(s, a);
}
void InputControl::CmdUpdateArrowAngleBody(Vector3 a) {
    // No sender check here, unlike the commands above: OnInput doesn't store the angle itself, so
    // the host's own command must do it. An unchanged angle sets no dirty bit and causes no new
    // sync.
    if (arrowEulerAngle != a) {
        arrowEulerAngle = a;
        SetDirtyBit(1);
    }
}
void InputControl::CmdOnSyncDataRequestBody() {
    Golfer* golfer = GetComponent<Golfer>();
    // Refused requests end here, before the back-end call that OnSyncDataRequest leads to.
    if (golfer && !golfer->AcceptsPeerRequest("InputControl.CmdOnSyncDataRequest")) return;
    OnSyncDataRequest();
}
void InputControl::RpcOnSyncDataRequestBody() {
    if (!isServer()) OnSyncDataRequest();
}

void InputControl::OnSyncDataRequest() {
    // The callback may run after this component is gone; the Ref then yields null and nothing is
    // answered.
    Engine::Ref<InputControl> self(this);
    ShotFlow::Of(world()).UpdatePlayFabSyncData([self] {
        if (InputControl* c = self.Get()) c->DoReciveSyncDataRequest();
    });
}

void InputControl::DoReciveSyncDataRequest() {
    Golfer* local = ShotFlow::Of(world()).LocalGolfer();
    if (!local) return;
    if (isServer())
        local->RpcOnLoadPlayFabSyncData();
    else
        local->CmdOnLoadPlayFabSyncData();
}

// --- synchronized state, written by hand ---------------------------------------------------

bool InputControl::OnSerialize(Engine::Net::NetworkWriter& w, bool initialState) {
    // Both values are written whatever the dirty bits say, matching the unconditional read in
    // OnDeserialize; the return value reports whether there is something to send.
    Engine::Net::WireWrite{w}(SwingState{arrowEulerAngle, prevInputPos});
    return initialState || syncVarDirtyBits() != 0;
}

void InputControl::OnDeserialize(Engine::Net::NetworkReader& r, bool) {
    // Read into a local first, so a failed read leaves the current state untouched.
    SwingState in;
    Engine::Net::WireRead{r}(in);
    if (!r.Ok()) return;
    // Kept, not shown: the receiving swing controller animates its own arrow
    // from the mirrored positions, and the release brings the final angle.
    arrowEulerAngle = in.arrowEulerAngle;
    prevInputPos = in.inputPos;
}

}  // namespace Vantor
