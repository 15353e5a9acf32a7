#pragma once
#include <functional>
#include <string>

#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The simple error box a screen holds for itself: a message with confirm and
// cancel, each answer run once.
class CommonErrorPopup : public UIPopup {
public:
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    static CommonErrorPopup* Build(Engine::World& world, Engine::GameObject* parent);

    // An empty message keeps the label's text; without a confirm the button only
    // closes the box; without a cancel the earlier one stays.
    void Show(const std::string& message, std::function<void()> onConrimAction,
              std::function<void()> onCancelAction);
    void HidePopup() { Hide(false); }
    void OnConfirmButtonClick();
    void OnCancleButtonClick();
};

}  // namespace Vantor::UI
