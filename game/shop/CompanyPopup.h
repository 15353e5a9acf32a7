#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The studio's mark over the whole main scene while the start checks the server: shown when
// the scene starts before this run's sign-in has begun, hidden (by id, "CompanyPopup") once
// it begins or when the player is signed in already. Without a sign-in to wait for it stays
// hidden. The back key does not close it.
class CompanyPopup : public UIPopup {
public:
    // However soon the sign-in begins, the mark stays this long and then fades as a popup
    // closes, so a quick server check does not flash it.
    static constexpr float ShownAtLeast = 0.8f;
    static constexpr float FadeSeconds = 0.15f;

    Engine::Ref<Engine::CanvasGroup> group;

    static CompanyPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    using UIPopup::Show;
    void Show(bool bPlayAnim) override;
    // Not displayed from the call on; the picture goes once it has been shown long enough.
    void Hide(bool bAnimation) override;

private:
    Engine::Routine Leave(float wait);

    double shownAt_ = 0;
};

}  // namespace Vantor::UI
