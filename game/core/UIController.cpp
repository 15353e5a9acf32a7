#include "game/core/UIController.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::UI {

void UIController::Initialize() {}
void UIController::FixedUpdate() {}
void UIController::SetupBallPosition() {}
void UIController::ShowBallImage() {}
void UIController::SetActiveBall(bool) {}
void UIController::SetControllerByItem(Golfer*, const std::string&, const std::string&) {}
void UIController::SetBallItem(const std::string&, const std::string&) {}
void UIController::SetBallItemImage(const std::string&) {}
void UIController::SetActiveUI() {
    bActiveController = true;
}
void UIController::SetDisableUI(Engine::Vector3, bool) {
    bActiveController = false;
}
void UIController::SetActiveAll(bool) {}
void UIController::UpdateController(Engine::Vector2) {}
void UIController::SwingStep(float) {}
Engine::Vector3 UIController::PullingDistance() const {
    return {};
}
Engine::Vector3 UIController::GetPullingPosition() const {
    return {};
}
float UIController::GetCurveValue() const {
    return 0;
}
void UIController::SetLerpArrowAngle(Engine::Vector3, float) {}
void UIController::DoResetPosition() {}
void UIController::UpdatePullingBallImage() {}
void UIController::UpdatePulledSkiendMesh() {}
void UIController::UpdateCircleImage() {}
void UIController::OnShake() {}
bool UIController::IsCenter() const {
    return false;
}
float UIController::PowerRateOf(Engine::Vector3) const {
    return 0.5f;
}
Engine::Routine UIController::HideAfterShot() {
    co_return;
}

}  // namespace Vantor::UI
