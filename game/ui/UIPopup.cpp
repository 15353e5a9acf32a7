/*
 * Shows and hides a popup through its scale and active flag, with displayed_ guarding against a
 * second show. The Show overloads store their message or callback and end in the basic one, which
 * also registers a force-hidable popup with the interface manager; Hide takes it off again.
 * Initialize must run first to set the hidden state.
 */
#include "game/ui/UIPopup.h"

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor::UI {

namespace {

constexpr Engine::Vector3 One{1, 1, 1};
constexpr Engine::Vector3 Zero{0, 0, 0};

// Holds a Ref and tests it after the wait, since the popup may be gone by then.
Engine::Routine HideAfter(Engine::Ref<UIPopup> popup, float duration, bool bAnimation) {
    co_await Engine::WaitForSeconds{duration};
    if (popup) popup->Hide(bAnimation);
}

}  // namespace

void UIPopup::Initialize() {
    rectTr_ = GetComponent<Engine::RectTransform>();
    displayed_ = false;
    transform().SetLocalScale(Zero);
}

// The popup itself goes to full size even when animated, because the punch only moves animRectTr.
void UIPopup::PlayShow(bool bPlayAnim) {
    transform().SetLocalScale(One);
    if (!bPlayAnim || !animRectTr) return;
    Engine::Tweens::PunchScale(animRectTr->transform(), {PunchAmount, PunchAmount, PunchAmount},
                               PunchDuration, 0, 1);
}

void UIPopup::Show(bool bPlayAnim) {
    if (displayed_) return;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    PlayShow(bPlayAnim);
    displayed_ = true;
    if (isForceHide) InterfaceManager::Instance()->AddDisplayedPopup(this);
}

// The text changes even if the popup is already shown and the call below does nothing.
void UIPopup::Show(bool bPlayAnim, const std::string& message) {
    if (messageText) messageText->text = message;
    Show(bPlayAnim);
}

void UIPopup::Show(std::function<void()> resultCallback, bool bPlayAnim) {
    onClickAction = std::move(resultCallback);
    Show(bPlayAnim);
}

// Without animation the object is deactivated and, unless bActived is set, also scaled to zero.
// Show restores both, so it can follow either kind of hiding.
void UIPopup::Hide(bool bAnimation) {
    if (!bAnimation) {
        gameObject().SetActive(false);
        if (!bActived) transform().SetLocalScale(Zero);
        // A punch cut short leaves no distortion behind.
        if (animRectTr) {
            Engine::Tweens::Kill(animRectTr->gameObject());
            animRectTr->transform().SetLocalScale(One);
        }
    } else {
        displayed_ = false;
        if (bActived)
            gameObject().SetActive(false);
        else
            transform().SetLocalScale(Zero);
    }
    displayed_ = false;
    // Unlike Show, this copes with a manager that no longer exists.
    if (isForceHide)
        if (auto* im = InterfaceManager::InstanceOrNull()) im->RemoveDisplayedPopup(this);
}

void UIPopup::SetMessage(const std::string& message) {
    if (messageText) messageText->text = message;
}

std::string UIPopup::GetMessage() const {
    return messageText ? messageText->text : std::string();
}

void UIPopup::ShowAndHide(float duration, const std::string& message, bool isShowAnim,
                          bool isHideAnim) {
    if (displayed_) return;
    if (!message.empty()) SetMessage(message);
    // Show comes first because it activates the object that runs the timer.
    Show(isShowAnim);
    StartCoroutine(HideAfter(this, duration, isHideAnim));
}

std::string UIPopup::UIText(const std::string& key) {
    auto* lm = LanguageManager::InstanceOrNull();
    return lm ? lm->GetUIText(key) : std::string();
}

std::string UIPopup::PopupText(const std::string& key) {
    auto* lm = LanguageManager::InstanceOrNull();
    return lm ? lm->GetPopupText(key) : std::string();
}

}  // namespace Vantor::UI
