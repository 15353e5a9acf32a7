/*
 * Builds the consent popup and holds back a callback until both switches are on. Each tap on a row
 * flips its flag, copies the flag to the drawn toggle and then goes through OnConfirmClick, which
 * runs the callback and hides the popup once both flags are set. The two links only open their
 * pages and leave the flags alone. Build comes first, then Show hands over the callback.
 */
#include "game/shop/PrivacyPolicyPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shop/ShopWidgets.h"
#include "game/ui/MessageBoxLayout.h"
#include "services/device/Device.h"

using Engine::GameObject;
using Vantor::UI::MessageBoxLayout;

PrivacyPolicyPopup* PrivacyPolicyPopup::Build(Engine::World& w, GameObject* parent) {
    GameObject* root = MessageBoxLayout::Root(w, "PrivacyPolicyPopup", parent);
    auto* popup = root->AddComponent<PrivacyPolicyPopup>();
    // The start waits on it: the back key does not close it.
    popup->isForceHide = false;
    GameObject* panel = MessageBoxLayout::Panel(root);
    panel->GetComponent<Engine::RectTransform>()->SetSizeDelta({900, 900});
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    // The tap handlers hold this reference and test it on each tap, so a tap that arrives after
    // the popup is gone does nothing.
    Engine::Ref<PrivacyPolicyPopup> self(popup);
    ShopWidgets::Label(w, panel, "Title", UIText("AGE_TITLE").empty() ? "Welcome" : UIText("AGE_TITLE"),
                       {0, 340}, {820, 100}, 56);
    // A row: the switch with its caption, tapped as one, and the page's link beside it.
    auto row = [&](const char* name, const std::string& key, const char* fallback, float y,
                   void (PrivacyPolicyPopup::*check)(), std::string PrivacyPolicyPopup::*url) {
        const std::string caption = UIText(key).empty() ? fallback : UIText(key);
        // The caption is passed empty and set below, where the text also gets its colour and its
        // shift. The row is 620 wide and the link 200, with centres 410 apart, so the two meet
        // edge to edge without overlapping.
        GameObject* b = ShopWidgets::Button(w, panel, name, "panel_card", "", {-90, y}, {620, 130},
                                            [self, check] {
                                                if (PrivacyPolicyPopup* p = self.Get()) (p->*check)();
                                            });
        auto* text = b->Find("Text")->GetComponent<Engine::Text>();
        text->text = caption;
        text->color = ShopWidgets::TextDark;
        // Moves the caption right to leave room for the box at -240.
        text->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({50, 0});
        ShopWidgets::Picture(w, b, "Box", "panel_dark", {-240, 0}, {80, 80});
        Engine::Image* mark = ShopWidgets::Picture(w, b, "Check", "btn_confirm", {-240, 0}, {56, 56});
        // The toggle only draws the state. Taps land on the row button, and the popup's flags hold
        // the truth, so toggles are set without notifying.
        auto* toggle = mark->gameObject().AddComponent<Engine::Toggle>();
        toggle->graphic = mark;
        toggle->SetIsOnWithoutNotify(false);
        // The url is a pointer to a member and is read at the tap, so an address changed after
        // Build is the one opened.
        ShopWidgets::Button(w, panel, std::string(name) + "Link", "btn_primary", "VIEW", {320, y},
                            {200, 110}, [self, url] {
                                if (PrivacyPolicyPopup* p = self.Get()) p->EnterURL(p->*url);
                            });
        return Engine::Ref<Engine::Toggle>(toggle);
    };
    popup->serviceToggle = row("Service", "OPTION_SERVICE", "Terms of Service", 120,
                               &PrivacyPolicyPopup::OnServiceCheck, &PrivacyPolicyPopup::serviceURL);
    popup->privacyToggle = row("Privacy", "OPTION_PRIVACY", "Privacy Policy", -60,
                               &PrivacyPolicyPopup::OnPolicyCheck, &PrivacyPolicyPopup::privacyURL);
    return popup;
}

// The region is not used. The callback replaces the one from an earlier Show, while the flags keep
// their state.
void PrivacyPolicyPopup::Show(const std::string&, std::function<void()> resultCallback) {
    onCheck = std::move(resultCallback);
    UIPopup::Show(true);
}

void PrivacyPolicyPopup::OnServiceCheck() {
    isServiceCheck = !isServiceCheck;
    if (serviceToggle) serviceToggle->SetIsOnWithoutNotify(isServiceCheck);
    OnConfirmClick();
}

void PrivacyPolicyPopup::OnPolicyCheck() {
    isPolicyCheck = !isPolicyCheck;
    if (privacyToggle) privacyToggle->SetIsOnWithoutNotify(isPolicyCheck);
    OnConfirmClick();
}

// Called after every flip: with only the service switch on it returns at once, and the tap that
// turns on the second switch lets the start go on.
void PrivacyPolicyPopup::OnConfirmClick() {
    if (!isServiceCheck || !isPolicyCheck) return;
    Engine::Ref<PrivacyPolicyPopup> self(this);
    // The callback runs from a copy, so it may replace onCheck or destroy the popup while running.
    // For the same reason the popup is hidden only if self still holds it.
    if (auto go = onCheck) go();
    if (self) self->Hide(false);
}

void PrivacyPolicyPopup::EnterURL(const std::string& url) {
    Services::Device::Of(world()).OpenURL(url);
}
