#pragma once
#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Vantor::UI {

// The logo over the main scene while the account loads: its loading bar shows
// the load's progress (it only grows) and the whole overlay fades out in one
// second once the load is complete, leaving the main screen playable.
class LogoScreen : public UIBase {
public:
    static constexpr float FadeSeconds = 1.f;

    Engine::Ref<Engine::Image> loadingBarFill;
    Engine::Ref<Engine::GameObject> loadingBar;
    Engine::Ref<Engine::CanvasGroup> group;

    void SetActiveLoadingBar(bool active);
    void SetProgress(float progress);
    float Progress() const { return progress_; }
    void FadeOut();
    bool IsFading() const { return fading_; }

private:
    float progress_ = 0;
    bool fading_ = false;
};

}  // namespace Vantor::UI
