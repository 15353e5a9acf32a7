#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class RectTransform;
class World;
}  // namespace Engine
class ContextComponent;

namespace Vantor::UI {

// The notice box: a message with a yes button and, for a question, a no button;
// or a timed message without buttons. One per scene and no queue: a call while it
// is shown, or without a message, is dropped.
class NoticePopup : public UIPopup {
public:
    // The yes button's x when the no button sits beside it.
    static constexpr float PairedButtonX = 200;

    Engine::Ref<Engine::RectTransform> yesBtnRectTr;
    Engine::Ref<Engine::RectTransform> noBtnRectTr;
    std::vector<Engine::Ref<ContextComponent>> contextCompArray;
    // Kept until the next question replaces them.
    std::function<void()> onConfirm;
    std::function<void()> onRefuse;

    // The box with its panel, message and buttons, hidden, under `parent`.
    static NoticePopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    // The base's Show overloads stay hidden here: Show("text", {}) must not
    // become the base's Show(bool, message). Reach them through UIPopup.
    // The question form.
    void Show(const std::string& message, std::function<void()> confirm, bool showRefuseBtn,
              std::function<void()> refuse, bool isPlayAnim);
    // The timed form: no buttons, closes itself after `duration` seconds.
    void Show(const std::string& message, float duration, bool isPlayAnim);
    // A question with the UI text of `textId`, no callbacks, animated.
    void ShowUIText(const std::string& textId);
    void ShowUITextEmptyNotShow(const std::string& textId);
    // Each answers once: the box is closed by the time a second tap comes.
    void OnYesButtonClick();
    void OnNoButtonClick();
    bool RefuseButtonShown() const;

private:
    bool Opens(const std::string& message) const { return !IsDisplayed() && !message.empty(); }
    void Open(const std::string& message, bool isPlayAnim);
};

}  // namespace Vantor::UI
