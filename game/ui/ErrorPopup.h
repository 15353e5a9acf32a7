#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace Engine
class ContextComponent;

namespace Vantor::UI {

// The error box: a title, a message, a confirm button and, when asked, a refuse
// button. Shown with its own Show it stays off the back-key stack, so the back
// key never closes it. Its quit form ends the app from the confirm button.
class ErrorPopup : public UIPopup {
public:
    static constexpr float PairedButtonX = 200;

    Engine::Ref<Engine::RectTransform> yesBtnRectTr;
    Engine::Ref<Engine::RectTransform> noBtnRectTr;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> confrimButtonText;
    std::vector<Engine::Ref<ContextComponent>> contextCompArray;
    std::function<void()> onConfirm;
    std::function<void()> onRefuse;

    // The box with its panel, title, message and buttons, hidden, under `parent`.
    static ErrorPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    // The base's Show overloads stay hidden here: Show("text", {}) must not
    // become the base's Show(bool, message). Reach them through UIPopup.
    // Dropped while shown or without a message. No title shows the "ERROR_TITLE"
    // text; an empty one stays empty.
    void Show(const std::string& message, std::function<void()> confirm,
              const std::optional<std::string>& titleMessage = std::nullopt,
              bool showRefuseBtn = false, std::function<void()> refuse = {},
              bool isPlayAnim = false);
    // The confirm button reads "close" until the next Show.
    void SetChangedConfirmButtonText();
    // The quit form: the back-end cannot serve the player; confirming ends the app.
    void SetUserDataErrorText();
    void QuitError();
    void OnConfirmButtonClick();
    void OnRefuseButtonClick();
};

}  // namespace Vantor::UI
