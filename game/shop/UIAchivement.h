#pragma once
#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class AchievementEnhancedScroller;

// The achievement popup: the list of the manager's definitions, rebuilt each time it opens;
// opening it clears the new-achievement badge.
class UIAchivement : public Vantor::UI::UIPopup {
public:
    Engine::Ref<AchievementEnhancedScroller> scroller;

    static UIAchivement* Build(Engine::World& world, Engine::GameObject* parent);

    using UIPopup::Show;
    void Show(bool bPlayAnim) override;
};
