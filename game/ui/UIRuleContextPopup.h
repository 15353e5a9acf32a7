#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The rules popup a single-play challenge shows before its first shot ("shotout"): a
// message that grows the popup when it runs past three lines, and a start button that
// releases the game.
class UIRuleContextPopup : public UIPopup {
public:
    using UIPopup::Show;

    void SetMessage(const std::string& message) override;
    void OnStartButtonClick();

    // The popup as a message box with its start button, under `parent`.
    static UIRuleContextPopup* Build(Engine::World& world, Engine::GameObject* parent);

private:
    Engine::Ref<Engine::RectTransform> ownRect_;
};

}  // namespace Vantor::UI
