#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Vantor::UI {

// Base of the popups a scene registers with the interface manager. A popup is
// hidden at scale zero after Initialize; a force-hidable one sits on the back-key
// stack while it is shown.
class UIPopup : public Engine::Component {
public:
    // The show punch: how far the animated rectangle swings out, and for how long.
    static constexpr float PunchAmount = 0.08f;
    static constexpr float PunchDuration = 0.3f;

    std::string id;
    Engine::Ref<Engine::Text> messageText;
    // Subclasses time their own animations with it.
    float animDuration = 0.3f;
    // Receives the show punch when set.
    Engine::Ref<Engine::RectTransform> animRectTr;
    bool isForceHide = true;
    // Hidden with animation: switched off instead of shrunk to nothing.
    bool bActived = false;
    std::function<void()> onClickAction;

    virtual void Initialize();
    virtual void ShowButtonClick() { Show(true); }
    virtual void HideButtonClick() { Hide(false); }
    // Nothing while the popup is shown already.
    virtual void Show(bool bPlayAnim);
    virtual void Show(bool bPlayAnim, const std::string& message);
    virtual void Show(std::function<void()> resultCallback, bool bPlayAnim);
    virtual void Hide(bool bAnimation);
    virtual void SetMessage(const std::string& message);
    virtual std::string GetMessage() const;

    // Shows the popup (with `message` when not empty) and hides it after `duration`
    // seconds; nothing while it is shown. The timer ends with the popup's object.
    void ShowAndHide(float duration, const std::string& message, bool isShowAnim,
                     bool isHideAnim);
    void OnExit() { Hide(false); }
    // Runs the result callback and leaves the popup open.
    void OnClickYes() {
        if (onClickAction) onClickAction();
    }

    // A text of the current language's tables; empty when unknown or without tables.
    static std::string UIText(const std::string& key);
    static std::string PopupText(const std::string& key);

    bool IsDisplayed() const { return displayed_; }
    void SetDisplayed(bool value) { displayed_ = value; }
    Engine::RectTransform* RectTr() const { return rectTr_.Get(); }

protected:
    // The show punch on the animated rectangle, or the popup at full size.
    void PlayShow(bool bPlayAnim);

private:
    Engine::Ref<Engine::RectTransform> rectTr_;
    bool displayed_ = false;
};

}  // namespace Vantor::UI
