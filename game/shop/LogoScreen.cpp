/*
 * Drives the loading overlay: a progress bar that never runs backwards and a fade that starts once
 * and ends by deactivating the object.
 */
#include "game/shop/LogoScreen.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

namespace Vantor::UI {

void LogoScreen::SetActiveLoadingBar(bool active) {
    if (loadingBar) loadingBar->SetActive(active);
}

void LogoScreen::SetProgress(float progress) {
    // After 0.6 a report of 0.4 keeps 0.6, and 1.3 is cut to 1.
    progress_ = std::clamp(std::max(progress_, progress), 0.f, 1.f);
    // The fill grows from the bar's left edge.
    if (loadingBarFill)
        if (auto* rt = loadingBarFill->GetComponent<Engine::RectTransform>())
            rt->SetAnchorMax({progress_, 1});
}

void LogoScreen::FadeOut() {
    // The flag is never reset, so repeated calls start no second fade.
    if (fading_) return;
    fading_ = true;
    Engine::Ref<Engine::GameObject> self(&gameObject());
    auto hide = [self] {
        if (self) self->SetActive(false);
    };
    if (group)
        Engine::Tweens::Fade(*group, 0, FadeSeconds).OnComplete(hide);
    else
        hide();
}

}  // namespace Vantor::UI
