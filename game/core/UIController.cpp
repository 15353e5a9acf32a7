/*
 * Turns a touch position into the pull of the ball, and the pull into shot power, a swinging aim
 * arrow and the drawing of band and rings. Initialize records the scene's resting scales and
 * positions, which later steps use as their base. SetupBallPosition supplies the upper limit of
 * the pull, so it has to run before UpdateController. UpdateController only sets a target;
 * FixedUpdate then runs SwingStep, which moves the ball image there and derives power from where
 * the image stands. SetActiveUI and SetDisableUI switch that stepping on and off.
 */
#include "game/core/UIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/MatchCatalog.h"
#include "game/core/StatDefine.h"

namespace Vantor::UI {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// These helpers accept null, so a scene may leave out parts of the controller.
Engine::RectTransform* RectOf(Engine::Component* c) {
    return c ? c->GetComponent<Engine::RectTransform>() : nullptr;
}
void Show(Engine::Component* c, bool value) {
    if (c) c->gameObject().SetActive(value);
}
Vector2 Anchored(Engine::RectTransform* rt) {
    return rt ? rt->anchoredPosition() : Vector2{};
}

}  // namespace

void UIController::Initialize() {
    UIBase::Initialize();
    if (!pullEffectRectTr) {
        if (Engine::GameObject* band = world().FindWithTag("PullingEffect"))
            pullEffectRectTr = band->GetComponent<Engine::RectTransform>();
    }
    Show(pullEffectRectTr.Get(), false);
    for (size_t i = 0; i < circleImages.size(); ++i) {
        Engine::Image* ring = circleImages[i].Get();
        if (!ring) continue;
        // Rings start transparent and are made visible through their alpha, not by activating
        // them.
        ring->SetAlpha(0);
        circleRectTrs[i] = RectOf(ring);
        // The scene's scale is the ring's size at zero power; UpdateCircleImage shrinks it from
        // there.
        maxCircleScaleRate[i] = ring->transform().localScale().x;
    }
    Show(centerCircleRectTr.Get(), true);
    ballRectTr = RectOf(ballImage.Get());
    pullBallRectTr = RectOf(pullingBallImage.Get());

    // The pull area scales with the canvas this screen is drawn on.
    if (auto* scaler = GetComponentInParent<Engine::CanvasScaler>())
        referenceResolution = scaler->referenceResolution;
    const Engine::Screen& screen = Engine::Screen::Of(world());
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    const float w = centerCircleRectTr ? centerCircleRectTr->width() : 0.f;
    const float circleY = centerCircleRectTr ? centerCircleRectTr->transform().position().y : 0.f;
    // The pull reaches 0.8 of the circle's width to each side of the screen's middle, scaled from
    // canvas to screen units. With screen and reference both 1080 wide and a circle of 300, x runs
    // from 300 to 780.
    maxPulledPosX = W * 0.5f + (W / referenceResolution.x) * (w * 0.8f);
    minPulledPosX = W * 0.5f + (W / referenceResolution.x) * (w * -0.8f);
    minPulledPosY = (H / referenceResolution.y) * (circleY * 0.3f);

    // Read before any swing step rescales the images; it is the lower end of the ball's scale.
    minPulledBallScale = ballImage ? ballImage->transform().localScale().x : 1.f;
    // Shaking offsets the drive image from this position and SetDisableUI puts it back there.
    originDriveImgPos = Anchored(driveImgRectTr.Get());
    centerCircleAnchorPos = Anchored(centerCircleRectTr.Get());
    // Kept as the scene's drawing steps; the swing step draws directly.
    onUpdate = {[this] { UpdatePullingBallImage(); }, [this] { UpdatePulledSkiendMesh(); },
                [this] { UpdateCircleImage(); }};
}

// Projects the respawn point, by GameManager or else by tag, to the screen. Without a point or a
// camera the previous position stays.
void UIController::SetupBallPosition() {
    GameManager* gm = GameManager::Instance();
    Engine::GameObject* respawn =
        gm && gm->RespawnTr ? gm->RespawnTr.Get() : world().FindWithTag("Respawn");
    Engine::Camera* cam = world().FindObjectOfType<Engine::Camera>();
    if (!respawn || !cam) return;
    worldToScreenBallPos = cam->WorldToScreenPoint(respawn->transform().position());
}

void UIController::ShowBallImage() {
    if (!ballImage) return;
    ballImage->transform().SetPosition(worldToScreenBallPos);
    Show(ballImage.Get(), true);
}

void UIController::SetActiveBall(bool value) {
    Show(ballImage.Get(), value);
}

void UIController::SetControllerByItem(Golfer* golfer, const std::string& ballItemSprite,
                                       const std::string& ballId) {
    SetBallItemImage(ballItemSprite);
    // Cleared first, so a golfer without items adds nothing. The sum is kept because SetBallItem
    // reuses it when only the ball changes.
    itemControlPercent = 0;
    GameSetting* gs = GameSetting::InstanceOrNull();
    // Without a GameSetting the base speed is 3 and item stats count.
    const float S = gs ? gs->ArrowSpeed() : 3.f;
    if (!gs || gs->IsUsableItem()) {
        const MatchCatalog& data = MatchCatalog::Of(world());
        const char* key = StatDefine::STAT_CONCENTRATION;
        ballConcStat = data.GetCatalogCustomDataFloat(ballId, key);
        if (golfer && golfer->HasItem()) {
            const Golfer::HasItemInfo& items = *golfer->HasItem();
            itemControlPercent = data.GetCatalogCustomDataFloat(items._avatarId, key) +
                                 data.GetCatalogCustomDataFloat(items._driverId, key) +
                                 data.GetCatalogCustomDataFloat(items._teeId, key);
        }
        // Each percent of concentration takes a hundredth off the speed: base 3 with 15 from items
        // and 5 from the ball gives 3 - 0.6 = 2.4. At a sum of 100 the arrow stands still.
        arrowRotSpeed = S + S * (itemControlPercent + ballConcStat) * -0.01f;
    } else {
        ballConcStat = 0;
        arrowRotSpeed = S;
    }
}

void UIController::SetBallItem(const std::string& itemSprite, const std::string& ballId) {
    SetBallItemImage(itemSprite);
    GameSetting* gs = GameSetting::InstanceOrNull();
    const float S = gs ? gs->ArrowSpeed() : 3.f;
    if (!gs || gs->IsUsableItem()) {
        ballConcStat = MatchCatalog::Of(world()).GetCatalogCustomDataFloat(
            ballId, StatDefine::STAT_CONCENTRATION);
        // Same formula as in SetControllerByItem, with the item share left by its last call.
        arrowRotSpeed = S + S * (itemControlPercent + ballConcStat) * -0.01f;
    } else {
        ballConcStat = 0;
        arrowRotSpeed = S;
    }
}

void UIController::SetBallItemImage(const std::string& itemSprite) {
    // An empty name leaves both pictures as they are.
    if (itemSprite.empty()) return;
    if (ballImage) ballImage->sprite = itemSprite;
    if (pullingBallImage) pullingBallImage->sprite = itemSprite;
}

void UIController::SetActiveUI() {
    currentArrowRot = 0;
    shakeSpeed = 0;
    if (arrowRectTr) {
        arrowRectTr->transform().SetLocalEulerAngles({0, 0, initArrowRot});
        // Read back from the transform, so the stored angle has the form the transform reports.
        arrowEulerAngle = arrowRectTr->transform().localEulerAngles();
    } else {
        arrowEulerAngle = {0, 0, initArrowRot};
    }
    if (pullingBallImage && ballImage) {
        pullingBallImage->transform().SetPosition(ballImage->transform().position());
        pullingBallImage->transform().SetLocalScale(ballImage->transform().localScale());
    }
    pullEffectWeight = 0;
    if (pullEffectRectTr) pullEffectRectTr->transform().SetLocalScale({});
    // The target starts at the ball's own place, so the first swing step does not drag it towards
    // an old touch.
    pulledPos = pullingBallImage ? pullingBallImage->transform().position() : Vector3{};
    for (auto& ring : circleImages)
        if (ring) ring->color = {1, 1, 1, 0};
    bActiveController = true;
    SetActiveAll(true);
}

void UIController::SetDisableUI(Vector3 currentArrowAngle, bool isHideAll) {
    // FixedUpdate stops stepping from here, so the arrow stays at the angle passed in.
    bActiveController = false;
    distYrate = 0;
    arrowEulerAngle = currentArrowAngle;
    if (arrowRectTr) arrowRectTr->transform().SetLocalEulerAngles(currentArrowAngle);
    if (driveImgRectTr) driveImgRectTr->SetAnchoredPosition(originDriveImgPos);
    if (pullingBallImage && ballImage)
        pullingBallImage->transform().SetPosition(ballImage->transform().position());
    // An earlier wait still running would hide the arrow too soon for this shot.
    if (IsRunning(hideRoutine)) StopCoroutine(hideRoutine);
    if (isHideAll) {
        SetActiveAll(false);
        return;
    }
    hideRoutine = StartCoroutine(HideAfterShot());
}

Engine::Routine UIController::HideAfterShot() {
    // The frozen arrow shows the shot's aim for a moment.
    Show(ballImage.Get(), false);
    // Everything but the drive image and the arrow goes before the wait; those two follow after
    // it.
    Show(centerCircleRectTr.Get(), false);
    Show(pullingBallImage.Get(), false);
    Show(pullEffectRectTr.Get(), false);
    HideRings();
    if (pullingBallImage && ballImage) {
        pullingBallImage->transform().SetPosition(ballImage->transform().position());
        pulledPos = pullingBallImage->transform().position();
    }
    co_await Engine::WaitForSeconds{hideWaitTime};
    Show(driveImgRectTr.Get(), false);
    Show(arrowRectTr.Get(), false);
}

// The power rings sit beside the centre circle, not under it: they fade with it.
void UIController::HideRings() {
    for (auto& ring : circleImages)
        if (ring) ring->SetAlpha(0);
}

void UIController::SetActiveAll(bool value) {
    // Showing does not bring the rings back; their alpha is set again by UpdateCircleImage.
    if (!value) HideRings();
    Show(centerCircleRectTr.Get(), value);
    Show(driveImgRectTr.Get(), value);
    Show(arrowRectTr.Get(), value);
    Show(pullingBallImage.Get(), value);
    Show(pullEffectRectTr.Get(), value);
}

// Takes a position as fractions of the screen and stores it in pixels. Only the target is clamped,
// inputPos keeps the raw point: with limits 300 and 780 on a width of 1080, x = 0.9 is 972 and the
// target gets 780.
void UIController::UpdateController(Vector2 newInputPos) {
    const Engine::Screen& screen = Engine::Screen::Of(world());
    inputPos = {newInputPos.x * screen.width, newInputPos.y * screen.height};
    float y = inputPos.y;
    if (y <= minPulledPosY)
        y = minPulledPosY;
    else if (y > worldToScreenBallPos.y)
        y = worldToScreenBallPos.y;
    float x = inputPos.x;
    if (x <= minPulledPosX)
        x = minPulledPosX;
    else if (x >= maxPulledPosX)
        x = maxPulledPosX;
    pulledPos = {x, y, 0};
}

// Only the vertical part of the pull counts. A pull of 50 units gives 0.5; 200 gives 0.5 + (2 -
// 0.5) * 0.17 = 0.755, and 1.2 is reached at about 462.
float UIController::PowerRateOf(Vector3 pull) const {
    const float t = (std::fabs(pull.y * 0.01f) - 0.5f) / 0.7f * 0.17f;
    return Engine::Mathf::Lerp(0.5f, 1.2f, t);
}

void UIController::FixedUpdate() {
    if (bActiveController) SwingStep(Engine::Time::fixedDeltaTime());
}

// One fixed step of the aim. The order matters: the ball moves first, power is measured from its
// new place, its scale follows, and the band and rings are drawn from both.
void UIController::SwingStep(float stepLength) {
    // The phase advances with the power rate of the previous step.
    currentArrowRot += arrowRotSpeed * distYrate * stepLength;
    // The arrow swings up to arrowMaxAngle to either side of initArrowRot. More pull advances the
    // phase faster: speed 3, rate 0.755 and a step of 0.02 add 0.0453 radians.
    arrowAngle = std::sin(currentArrowRot) * arrowMaxAngle;
    if (arrowRectTr) {
        arrowRectTr->transform().SetLocalEulerAngles({0, 0, arrowAngle + initArrowRot});
        arrowEulerAngle = arrowRectTr->transform().localEulerAngles();
    } else {
        arrowEulerAngle = Engine::Quaternion::Euler(0, 0, arrowAngle + initArrowRot).EulerAngles();
    }
    if (pullingBallImage) {
        Engine::Transform& t = pullingBallImage->transform();
        // Covers a share of the remaining way, 0.4 for a step of 0.02, so the ball and the power
        // trail the finger.
        t.SetPosition(Vector3::Lerp(t.position(), pulledPos, stepLength * 20));
    }
    distYrate = PowerRateOf(PullingDistance());
    const float span = maxBallScale - minPulledBallScale;
    // Between the two limits the scale equals the rate: from 0.6 to 1.1, a rate of 0.755 gives
    // 0.155 / 0.5 = 0.31 and again 0.755. Equal limits would divide by zero, hence the test of the
    // span.
    const float s = Engine::Mathf::Lerp(minPulledBallScale, maxBallScale,
                                        span != 0 ? (distYrate - minPulledBallScale) / span : 0);
    if (pullingBallImage) pullingBallImage->transform().SetLocalScale({s, s, s});
    UpdatePulledSkiendMesh();
    UpdateCircleImage();
    if (distYrate > shakeY) OnShake();
}

// Stretches and turns the band along the pull. It reads the pulled ball's scale, so it runs after
// that has been set.
void UIController::UpdatePulledSkiendMesh() {
    const Vector3 v = PullingDistance();
    const float len = v.Magnitude();
    pullEffectWeight = len * growPercent;
    if (!pullEffectRectTr) return;
    Engine::Transform& t = pullEffectRectTr->transform();
    // A pull straight down has atan2(0, -y) = 180 degrees, which the subtraction turns into 0;
    // down and equally far right gives 135 - 180 = -45.
    t.SetLocalEulerAngles({0, 180, std::atan2(v.x, v.y) * Engine::Mathf::Rad2Deg - 180});
    const float ballScale = pullingBallImage ? pullingBallImage->transform().localScale().x : 1.f;
    t.SetLocalScale({Engine::Mathf::Lerp(100, ballScale * 220, len), len, 0});
}

void UIController::UpdateCircleImage() {
    for (size_t i = 0; i < circleImages.size(); ++i) {
        Engine::Image* ring = circleImages[i].Get();
        if (!ring) continue;
        // Below MinShootingRate the rings are invisible; from there alpha is the rate less 0.2, so
        // 1.2 is fully opaque.
        ring->color = {
            1, 1, 1, distYrate < MinShootingRate ? 0.f : Engine::Mathf::Clamp01(distYrate - 0.2f)};
        const float init = maxCircleScaleRate[i];
        // Rings close in as power rises and open again past 1.05. With a scene scale of 1.5, a
        // rate of 0.755 gives 1.047, a rate of 1 gives 0.9 and 1.2 gives 1.08.
        circleScaleRate = distYrate <= 1.05f ? Engine::Mathf::Lerp(init, 0.9f, distYrate)
                                             : Engine::Mathf::Lerp(0.9f, init, distYrate - 0.9f);
        ring->transform().SetLocalScale({circleScaleRate, circleScaleRate, circleScaleRate});
    }
    // Asks for the effect on each call while the ball stays inside the window.
    if (IsCenter()) {
        if (EffectManager* fx = EffectManager::InstanceOrNull()) {
            if (EffectBase* e = fx->Show("center")) {
                if (auto* rt = e->GetComponent<Engine::RectTransform>())
                    rt->SetAnchoredPosition(centerCircleAnchorPos);
            }
        }
    }
}

// True when the pulled ball is at most 20 units to either side of the circle and 0 to 30 above it.
// Anchored positions compare only if both rectangles share parent and anchors.
bool UIController::IsCenter() const {
    if (!pullBallRectTr || !centerCircleRectTr) return false;
    const Vector2 p = pullBallRectTr->anchoredPosition();
    const Vector2 c = centerCircleRectTr->anchoredPosition();
    return std::fabs(p.x - c.x) <= 20 && p.y - c.y >= 0 && p.y - c.y <= 30;
}

void UIController::OnShake() {
    shakeSpeed += shakePower;
    const Vector3 r = world().random.InsideUnitSphere();
    const Vector2 offset{std::cos(shakeSpeed) * shakeHorizontalRange - r.x, -r.y};
    // The drive image is offset from its recorded origin, so the shaking does not add up; the ball
    // moves from where it is and the next step draws it back to the target.
    if (driveImgRectTr) driveImgRectTr->SetAnchoredPosition(originDriveImgPos + offset);
    if (pullingBallImage) {
        Engine::Transform& t = pullingBallImage->transform();
        t.SetPosition(t.position() + Vector3{offset.x, offset.y, 0});
    }
}

// Offset of the pulled ball from the resting one, so a downward pull has negative y. A missing
// rectangle counts as position zero.
Vector3 UIController::PullingDistance() const {
    const Vector2 d = Anchored(pullBallRectTr.Get()) - Anchored(ballRectTr.Get());
    return {d.x, d.y, 0};
}

// Sideways pull in x at 0.04 per unit, so 50 gives 2, and the power rate in z.
Vector3 UIController::GetPullingPosition() const {
    return {PullingDistance().x * 0.04f, 0, distYrate};
}

float UIController::GetCurveValue() const {
    if (!arrowRectTr || !pullingBallImage) return 0;
    // The direction from the ball to the arrow, seen in the arrow's own space: it is 0 when the
    // arrow's x axis lies along that line.
    const Vector3 d = arrowRectTr->transform().InverseTransformDirection(
        arrowRectTr->transform().position() - pullingBallImage->transform().position());
    return Engine::Mathf::Clamp(std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg, -25.f, 25.f);
}

void UIController::SetLerpArrowAngle(Vector3 eulerVec, float prevTime) {
    if (!arrowRectTr) return;
    // Blends over 0.1 seconds counted from prevTime. Each call starts at the current angle, so at
    // 0.05 seconds it covers half of what is left, not half of the whole turn.
    const float t = (static_cast<float>(world().time.time) - prevTime) / 0.1f;
    Engine::Transform& tr = arrowRectTr->transform();
    tr.SetLocalEulerAngles(Vector3::Lerp(tr.localEulerAngles(), eulerVec, t));
}

void UIController::DoResetPosition() {
    if (arrowRectTr) arrowRectTr->transform().SetLocalEulerAngles({0, 0, initArrowRot});
    arrowEulerAngle = {0, 0, initArrowRot};
    bActiveController = true;
    if (pullingBallImage) {
        pullingBallImage->transform().SetLocalScale(
            {minPulledBallScale, minPulledBallScale, minPulledBallScale});
    }
    // The band starts from the resting ball's place again.
    if (pullEffectRectTr) pullEffectRectTr->SetAnchoredPosition(Anchored(ballRectTr.Get()));
    for (auto& ring : circleImages)
        if (ring) ring->color = {1, 1, 1, 0};
    // With a rate of zero the next swing step leaves the arrow's phase unchanged until power is
    // measured again.
    distYrate = 0;
}

void UIController::UpdatePullingBallImage() {
    // UpdateController expects fractions, so the stored pixels are divided again; a screen size of
    // 0 counts as 1 to avoid dividing by zero.
    UpdateController(
        {inputPos.x / static_cast<float>(std::max(1, Engine::Screen::Of(world()).width)),
         inputPos.y / static_cast<float>(std::max(1, Engine::Screen::Of(world()).height))});
    distYrate = PowerRateOf(PullingDistance());
    const float span = maxBallScale - minPulledBallScale;
    const float s = Engine::Mathf::Lerp(minPulledBallScale, maxBallScale,
                                        span != 0 ? (distYrate - minPulledBallScale) / span : 0);
    if (pullingBallImage) pullingBallImage->transform().SetLocalScale({s, s, s});
}

}  // namespace Vantor::UI
