#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/UIBase.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Vantor {
class Golfer;
}

namespace Vantor::UI {

// The swing controller screen ("controller"): a ball image at the tee ball,
// a pulled copy of it that the finger drags down and sideways (the vertical
// pull is the power rate, 0.5 to 1.2), and an arrow that swings like a
// pendulum, faster the harder the pull, slower with concentration stats. The
// arrow's angle at release is the shot's aim error.
class UIController : public Engine::Cloneable<UIController, UIBase> {
public:
    static constexpr const char* Id = "controller";

    UIController() { id = Id; }
    // The power rate from which a release is a shot.
    static constexpr float MinShootingRate = 0.55f;

    // Scene-set.
    Engine::Ref<Engine::Image> ballImage;
    Engine::Ref<Engine::RectTransform> driveImgRectTr;
    float hideWaitTime = 0.8f;
    float shakePower = 0.6f;
    float shakeHorizontalRange = 5.f;
    float shakeY = 1.1f;
    Engine::Ref<Engine::RectTransform> arrowRectTr;
    float arrowRotSpeed = 6.f;
    float arrowMaxAngle = 45.f;
    float initArrowRot = 90.f;
    Engine::Ref<Engine::Image> pullingBallImage;
    Engine::Ref<Engine::RectTransform> pullEffectRectTr;
    float growPercent = 70.f;
    float maxBallScale = 1.f;
    Engine::Ref<Engine::RectTransform> centerCircleRectTr;
    std::array<Engine::Ref<Engine::Image>, 2> circleImages;
    // The reference resolution of the enclosing canvas scaler when the scene
    // has none.
    Engine::Vector2 referenceResolution{1080, 1920};

    // Screen base.
    void Initialize() override;
    void FixedUpdate() override;

    // The tee ball's screen position from the main camera.
    void SetupBallPosition();
    void SetupBallPosition(Engine::Vector3 screenPos) { worldToScreenBallPos = screenPos; }
    void ShowBallImage();
    void SetActiveBall(bool value);
    void SetControllerByItem(Golfer* golfer, const std::string& ballItemSprite,
                             const std::string& ballId);
    void SetBallItem(const std::string& itemSprite, const std::string& ballId);
    void SetBallItemImage(const std::string& itemSprite);
    void SetActiveUI();
    void SetDisableUI(Engine::Vector3 currentArrowAngle, bool isHideAll);
    void SetActiveAll(bool value);
    // A normalized input position.
    void UpdateController(Engine::Vector2 newInputPos);
    // One swing step (phase, arrow, pulled ball, power rate, drawing, shake).
    void SwingStep(float stepLength);

    // Pulled ball's anchored position minus the ball image's (z 0).
    Engine::Vector3 PullingDistance() const;
    Engine::Vector3 GetPullingPosition() const;
    float ArrowAngle() const { return arrowAngle; }
    Engine::Vector3 ArrowEulerAngle() const { return arrowEulerAngle; }
    bool IsCanShooting() const { return distYrate >= MinShootingRate; }
    float GetDistYRate() const { return distYrate; }
    bool IsActiveController() const { return bActiveController; }
    Engine::RectTransform* PullingBallRectTr() const { return pullBallRectTr.Get(); }
    float GetCurveValue() const;
    void SetLerpArrowAngle(Engine::Vector3 eulerVec, float prevTime);
    void DoResetPosition();
    void UpdatePullingBallImage();
    void SetItemStat() {}
    float ArrowRotSpeed() const { return arrowRotSpeed; }
    float ItemControlPercent() const { return itemControlPercent; }
    float BallConcStat() const { return ballConcStat; }
    float PullEffectWeight() const { return pullEffectWeight; }
    Engine::Vector2 PullArea(bool max) const {
        return max ? Engine::Vector2{maxPulledPosX, worldToScreenBallPos.y}
                   : Engine::Vector2{minPulledPosX, minPulledPosY};
    }

private:
    void UpdatePulledSkiendMesh();
    void UpdateCircleImage();
    void OnShake();
    bool IsCenter() const;
    float PowerRateOf(Engine::Vector3 pull) const;
    Engine::Routine HideAfterShot();
    void HideRings();

    float pullEffectWeight = 0;  // the band's deformation
    Engine::Vector3 worldToScreenBallPos;
    Engine::Vector2 originDriveImgPos;
    Engine::Vector2 inputPos;
    Engine::Ref<Engine::RectTransform> ballRectTr;
    Engine::Ref<Engine::RectTransform> pullBallRectTr;
    std::array<Engine::Ref<Engine::RectTransform>, 2> circleRectTrs;
    std::array<float, 2> maxCircleScaleRate{1, 1};
    float distYrate = 0;
    float currentArrowRot = 0;
    float shakeSpeed = 0;
    float minPulledBallScale = 1;
    float arrowAngle = 0;
    float maxPulledPosX = 0, minPulledPosX = 0, minPulledPosY = 0;
    bool bActiveController = false;
    Engine::Vector3 arrowEulerAngle;
    Engine::Vector2 centerCircleAnchorPos;
    float circleScaleRate = 0;
    float ballConcStat = 0;
    float itemControlPercent = 0;
    std::vector<std::function<void()>> onUpdate;
    Engine::Vector3 pulledPos;
    Engine::RoutineHandle hideRoutine;
};

}  // namespace Vantor::UI
