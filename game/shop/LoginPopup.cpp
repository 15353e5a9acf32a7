/*
 * Builds the sign-in choice and turns its outcome into one LoginManager call. Each button sets
 * bLogined, hides the popup and then starts its own sign-in. Hide reads the same flag to tell a
 * choice from a plain close, which falls back to the guest login.
 */
#include "game/shop/LoginPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/LoginManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

LoginPopup* LoginPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "LoginPopup", parent);
    auto* popup = root->AddComponent<LoginPopup>();
    MessageBoxLayout::Attach(*popup, root, {0, 170});
    popup->messageText->text = UIText("POPUP_LOGIN_NOTICE");
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    panel->GetComponent<Engine::RectTransform>()->SetSizeDelta({900, 900});
    MessageBoxLayout::Label(world, panel, "Title", {0, 360}, {820, 100}, 56)->text =
        UIText("POPUP_LOGIN_TITLE");
    // The press handlers hold a Ref, not the raw pointer, because a button may be pressed after
    // the popup is gone; they copy self and act, as the locals of Build have ended by then.
    Engine::Ref<LoginPopup> self(popup);
    auto button = [&](const char* name, float y, const char* caption, void (LoginPopup::*act)()) {
        Engine::Text* text = nullptr;
        Engine::RectTransform* rt = MessageBoxLayout::Button(
            world, panel, name, 0,
            [self, act] {
                if (LoginPopup* p = self.Get()) (p->*act)();
            },
            &text);
        rt->SetSizeDelta({600, 120});
        rt->SetAnchoredPositionY(y);
        text->GetComponent<Engine::RectTransform>()->SetSizeDelta({600, 120});
        text->text = caption;
    };
    button("Guest", -20, "GUEST", &LoginPopup::OnGuestButtonClick);
    button("Facebook", -170, "FACEBOOK", &LoginPopup::OnFacebookButtonClick);
    button("Google", -320, "GOOGLE", &LoginPopup::OnGoogleButtonClick);
    return popup;
}

void LoginPopup::Show(bool bPlayAnim) {
    bLogined = false;
    UIPopup::Show(bPlayAnim);
}

// The displayed state is read before the base class hides the popup. Hiding one that is not shown
// signs nobody in, and setting bLogined keeps a second Hide from starting another guest login.
void LoginPopup::Hide(bool bAnimation) {
    const bool chose = bLogined || !IsDisplayed();
    bLogined = true;
    UIPopup::Hide(bAnimation);
    if (!chose)
        if (auto* login = LoginManager::InstanceOrNull()) login->DoGuestLogin();
}

void LoginPopup::OnGuestButtonClick() {
    // Set before Hide, which would otherwise take this for a close without a choice and start the
    // guest login itself.
    bLogined = true;
    Hide(false);
    if (auto* login = LoginManager::InstanceOrNull()) login->DoGuestLogin();
}

void LoginPopup::OnFacebookButtonClick() {
    bLogined = true;
    Hide(false);
    if (auto* login = LoginManager::InstanceOrNull()) login->DoFacebookLogin();
}

void LoginPopup::OnGoogleButtonClick() {
    bLogined = true;
    Hide(false);
    if (auto* login = LoginManager::InstanceOrNull()) login->DoGoogleLogin();
}

}  // namespace Vantor::UI
