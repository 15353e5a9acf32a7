/*
 * Runs the options screen: sound, vibration and quality switches, account links, web pages, and
 * the coupon and language popups that sit on top of it. Build creates all widgets and binds the
 * buttons to member functions; Initialize and Show then bring the switches in line with
 * GameSetting, and Hide saves the settings. The longest path is the coupon: the typed code goes to
 * PlayerData, the result code comes back to OnConfirmCouponComplete, and a success goes on to
 * ClaimCouponGift, which fetches the gift and deletes its mail. A waiting popup stays up between
 * those steps.
 */
#include "game/shop/OptionPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/core/GameSetting.h"
#include "game/net/NetworkManager.h"
#include "game/shop/ShopWidgets.h"
#include "game/shop/UIAchivement.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/LanguagePopup.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageBoxLayout.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/RewardPopup.h"
#include "services/device/Device.h"

namespace Vantor::UI {

using Engine::GameObject;
using Engine::Vector2;

namespace {

constexpr float kRowWidth = 760;

// A label that follows the language of the key it shows.
Engine::Text* KeyLabel(Engine::World& w, GameObject* parent, const char* name,
                       const std::string& key, const std::string& fallback, Vector2 at,
                       Vector2 size, int fontSize) {
    // A key without a text gives an empty string, and the fallback then stands in, so the label is
    // never blank for want of a translation.
    std::string text = UIPopup::UIText(key);
    Engine::Text* label =
        ShopWidgets::Label(w, parent, name, text.empty() ? fallback : text, at, size, fontSize);
    auto* c = label->gameObject().AddComponent<ContextComponent>();
    c->id = key;
    c->text = label;
    return label;
}

GameObject* KeyButton(Engine::World& w, GameObject* parent, const char* name, const char* sprite,
                      const std::string& key, const std::string& fallback, Vector2 at,
                      Vector2 size, std::function<void()> onClick) {
    // The button is made without a caption, and its label is then fetched as the child named
    // "Text". That child must exist, since the result of Find is used without a test.
    GameObject* g = ShopWidgets::Button(w, parent, name, sprite, "", at, size, std::move(onClick));
    auto* text = g->Find("Text")->GetComponent<Engine::Text>();
    std::string caption = UIPopup::UIText(key);
    text->text = caption.empty() ? fallback : caption;
    text->fontSize = 40;
    auto* c = text->gameObject().AddComponent<ContextComponent>();
    c->id = key;
    c->text = text;
    return g;
}

// Shows a translated message in the shared notice popup. Without an interface manager or a notice
// popup it does nothing, so callers can use it without checking.
void Notice(const std::string& key) {
    if (auto* im = InterfaceManager::InstanceOrNull())
        if (auto* notice = im->GetPopupComponent<NoticePopup>())
            notice->Show(UIPopup::PopupText(key), {}, false, {}, true);
}

}  // namespace

OptionPopup* OptionPopup::Build(Engine::World& w, GameObject* parent) {
    GameObject* root = MessageBoxLayout::Root(w, "OptionPopup", parent);
    auto* popup = root->AddComponent<OptionPopup>();
    GameObject* panel = MessageBoxLayout::Panel(root);
    panel->GetComponent<Engine::RectTransform>()->SetSizeDelta({940, 1640});
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    popup->optionObj = panel;
    Engine::Ref<OptionPopup> self(popup);
    // Turns a member function into a click handler. The handler holds a Ref and the function
    // pointer by value, so it does not depend on Build's locals and does nothing once the popup is
    // gone.
    auto act = [self](void (OptionPopup::*f)()) {
        return [self, f] {
            if (OptionPopup* p = self.Get()) (p->*f)();
        };
    };

    KeyLabel(w, panel, "Title", "OPTION_TITLE", "SETTINGS", {0, 730}, {700, 100}, 64);
    ShopWidgets::Button(w, panel, "Close", "btn_close", "", {390, 730}, {120, 120},
                        act(&OptionPopup::HideButtonClick));

    // The three switches: a label on the left, the switch on the right.
    auto toggle = [&](const char* name, const char* key, const char* fallback, float y,
                      void (OptionPopup::*f)()) {
        KeyLabel(w, panel, name, key, fallback, {-150, y}, {460, 100}, 48)->alignment =
            Engine::TextAnchor::MiddleLeft;
        // Every switch is built with the "on" sprite; ShowToggles puts in the real state and the
        // caption later. The button's own image is returned because that is the sprite ShowToggle
        // swaps.
        GameObject* b = ShopWidgets::Button(w, panel, std::string(name) + "Toggle",
                                            popup->toggleSprites[0], "", {280, y}, {200, 110},
                                            act(f));
        return Engine::Ref<Engine::Image>(b->GetComponent<Engine::Image>());
    };
    popup->imageSoundToggle = toggle("Sound", "OPTION_SOUND", "SOUND", 590, &OptionPopup::OnSoundToggleClick);
    popup->imageViberationToggle =
        toggle("Vibration", "OPTION_VIBRATION", "VIBRATION", 460, &OptionPopup::OnVibrationToggleClick);
    popup->imageQulityToggle =
        toggle("Quality", "QULITY_MODE", "QUALITY", 330, &OptionPopup::OnQulityToggleClick);

    // Two half buttons fill the same width as a wide one. Each is 760 / 2 - 12 = 368 wide and
    // centred at -196 or 196, so they span -380 to -12 and 12 to 380, with a gap of 24 between
    // them.
    const Vector2 wide{kRowWidth, 115}, half{kRowWidth / 2 - 12, 115};
    const float left = -(kRowWidth / 4 + 6), right = kRowWidth / 4 + 6;
    KeyButton(w, panel, "Language", "btn_primary", "OPTION_LANGUAGE", "LANGUAGE", {left, 190},
              half, act(&OptionPopup::OnLanguageButtonClick));
    KeyButton(w, panel, "Tutorial", "btn_primary", "OPTION_TUTORIAL", "TUTORIAL", {right, 190},
              half, act(&OptionPopup::OnTutorialButtonClick));
    popup->couponButtonObj = KeyButton(w, panel, "Coupon", "btn_primary", "OPTION_COUPON",
                                       "COUPON", {left, 55}, half, act(&OptionPopup::OnCouponButtonClick));
    KeyButton(w, panel, "Achievement", "btn_primary", "ACHIEVEMENT_TITLE", "ACHIEVEMENTS",
              {right, 55}, half, act(&OptionPopup::OnAchievementButtonClick));
    KeyButton(w, panel, "Facebook", "btn_primary", "OPTION_FACEBOOK", "FACEBOOK", {0, -80}, wide,
              act(&OptionPopup::OnFacebookLinkClick));
    // The Google and Game Center buttons share one position. Both are active when built, and
    // Initialize picks the one that shows.
    popup->googleButtonObj = KeyButton(w, panel, "Google", "btn_confirm", "OPTION_GOOGLE", "GOOGLE",
                                       {0, -215}, wide, act(&OptionPopup::OnGoogleLinkClick));
    popup->appleButtonObj =
        KeyButton(w, panel, "GameCenter", "btn_confirm", "OPTION_GAMECENTER", "GAME CENTER",
                  {0, -215}, wide, act(&OptionPopup::OnGameCenterLinkClick));
    KeyButton(w, panel, "MoreGame", "btn_warning", "OPTION_MORE_GAME", "MORE GAMES", {0, -350},
              wide, act(&OptionPopup::OnMoreGameButtonClick));
    KeyButton(w, panel, "Service", "panel_dark", "OPTION_SERVICE", "TERMS", {left, -485}, half,
              act(&OptionPopup::OpenServiceURL));
    KeyButton(w, panel, "Privacy", "panel_dark", "OPTION_PRIVACY", "PRIVACY", {right, -485}, half,
              act(&OptionPopup::OpenPrivacyURL));
    // Both lines start empty and are filled in Show, when the player data can be read.
    popup->playFabIdText = ShopWidgets::Label(w, panel, "PlayerId", "", {0, -610}, {820, 60}, 34);
    popup->versionText = ShopWidgets::Label(w, panel, "Version", "", {0, -670}, {820, 60}, 34);

    // The coupon entry over the options.
    GameObject* couponRoot = MessageBoxLayout::Root(w, "CouponPopup", root);
    // The coupon entry is a plain UIPopup without a class of its own, so OptionPopup initializes
    // it, shows it and handles its buttons.
    auto* coupon = couponRoot->AddComponent<UIPopup>();
    coupon->isForceHide = false;
    GameObject* couponPanel = MessageBoxLayout::Panel(couponRoot);
    coupon->animRectTr = couponPanel->GetComponent<Engine::RectTransform>();
    KeyLabel(w, couponPanel, "Title", "COUPON_TITLE", "COUPON", {0, 250}, {800, 100}, 56);
    KeyLabel(w, couponPanel, "Number", "COUPON_NUMBER", "Coupon number", {0, 130}, {800, 70}, 40);
    GameObject* field = Engine::CreateUiObject(w, "Input", couponPanel);
    ShopWidgets::Place(field, {0, 20}, {760, 120});
    field->AddComponent<Engine::Image>()->sprite = "panel_card";
    auto* input = field->AddComponent<Engine::InputField>();
    input->textComponent = ShopWidgets::Label(w, field, "Text", "", {0, 0}, {720, 110}, 48);
    Engine::Text* hint = KeyLabel(w, field, "Placeholder", "COUPON_PLACE_HOLDER",
                                  "Enter the code", {0, 0}, {720, 110}, 40);
    hint->color = {0.5f, 0.5f, 0.55f, 1};
    input->placeholder = hint;
    popup->couponInputField = input;
    MessageBoxLayout::Button(w, couponPanel, "Cancel", -200, "NO", act(&OptionPopup::OnCouponHideButtonClick));
    // The code is read from the field at the moment of the tap. This handler is written out
    // because the function takes an argument, which act cannot pass.
    MessageBoxLayout::Button(w, couponPanel, "Use", 200, "CONFIRM", [self] {
        if (OptionPopup* p = self.Get())
            p->OnUsedCouponButtonClick(p->couponInputField ? p->couponInputField->text() : "");
    });
    popup->couponPopup = coupon;

    // The language choice over the options: a button per language.
    GameObject* languageRoot = MessageBoxLayout::Root(w, "LanguagePopup", root);
    auto* languages = languageRoot->AddComponent<LanguagePopup>();
    GameObject* languagePanel = MessageBoxLayout::Panel(languageRoot);
    languagePanel->GetComponent<Engine::RectTransform>()->SetSizeDelta({800, 960});
    // The position of a name is the number given to LanguagePopup::OnLanguageButtonClick, so the
    // order has to match the numbering used there. The loop below counts to 5 and must change
    // together with this list.
    static const char* const names[] = {"English", "한국어", "日本語", "简体中文", "繁體中文"};
    Engine::Ref<LanguagePopup> languageRef(languages);
    for (int i = 0; i < 5; ++i)
        ShopWidgets::Button(w, languagePanel, std::string("Language") + std::to_string(i),
                            "btn_primary", names[i], {0, 340.f - 170.f * static_cast<float>(i)},
                            {600, 130}, [languageRef, i] {
                                // The choice is applied first and the popup closed after it.
                                // Closing is a plain SetActive, the counterpart of the way
                                // OnLanguageButtonClick opens it.
                                if (LanguagePopup* l = languageRef.Get()) {
                                    l->OnLanguageButtonClick(i);
                                    l->gameObject().SetActive(false);
                                }
                            });
    ShopWidgets::Button(w, languagePanel, "Close", "btn_close", "", {340, 420}, {120, 120},
                        [languageRoot = Engine::Ref<GameObject>(languageRoot)] {
                            if (languageRoot) languageRoot->SetActive(false);
                        });
    languageRoot->SetActive(false);
    popup->languagePopup = languages;
    return popup;
}

// Prepares this popup and then the coupon popup nested in it, which is initialized from here. The
// switches are set once at this point and again at each Show.
void OptionPopup::Initialize() {
    UIPopup::Initialize();
    if (couponPopup) couponPopup->Initialize();
    ShowToggles();
    // Settles which of the two buttons in the shared position is visible: Google is on, Game
    // Center is off.
    if (googleButtonObj) googleButtonObj->SetActive(true);
    if (appleButtonObj) appleButtonObj->SetActive(false);
}

// Again at every show: the settings may change elsewhere (a first start's quality choice).
void OptionPopup::ShowToggles() {
    // The settings load with their component: asking for it reads the file.
    GameSetting* settings = GameSetting::Instance();
    ShowToggle(imageSoundToggle, settings->IsUsableSound());
    ShowToggle(imageViberationToggle, settings->IsUsableVibration());
    ShowToggle(imageQulityToggle, settings->IsUsableQulity());
}

// The sprite list holds the "on" picture at 0 and the "off" picture at 1. The caption is looked up
// under the image's object because the reference kept for a switch is its image, not its label.
void OptionPopup::ShowToggle(const Engine::Ref<Engine::Image>& image, bool on) {
    if (!image) return;
    image->sprite = toggleSprites[on ? 0 : 1];
    if (auto* state = ShopWidgets::Find<Engine::Text>(image->gameObject(), "Text"))
        state->text = on ? "ON" : "OFF";
}

// Everything is brought up to date before the base class displays the popup, so it does not appear
// with old switch states or with a nested popup open.
void OptionPopup::Show(bool bPlayAnim) {
    ShowToggles();
    // The choices left open last time stay closed.
    if (languagePopup) languagePopup->gameObject().SetActive(false);
    if (couponPopup && couponPopup->IsDisplayed()) couponPopup->Hide(false);
    // Without player data the id and version lines keep the text they had, and the popup still
    // opens.
    if (PlayerData* player = PlayerData::InstanceOrNull()) {
        if (playFabIdText) playFabIdText->text = "Player ID : " + player->PlayfabID();
        if (versionText) versionText->text = "Version : " + player->GetVersionUI();
    }
    UIPopup::Show(bPlayAnim);
}

// Settings are saved whenever the popup closes through Hide, which includes the tutorial button.
// InstanceOrNull lets the popup close even when there are no settings to save.
void OptionPopup::Hide(bool bAnimation) {
    if (GameSetting* settings = GameSetting::InstanceOrNull()) settings->SaveSettingInfo();
    UIPopup::Hide(bAnimation);
}

// The common step of the three switches. The getter and setter passed in must belong to the same
// setting: if sound is on, the getter gives true, the setter receives false, and the switch turns
// to sprite 1 and "OFF".
void OptionPopup::Flip(bool (GameSetting::*isOn)() const, void (GameSetting::*set)(bool),
                       const Engine::Ref<Engine::Image>& image) {
    GameSetting* settings = GameSetting::Instance();
    const bool on = !(settings->*isOn)();
    (settings->*set)(on);
    ShowToggle(image, on);
}

void OptionPopup::OnSoundToggleClick() {
    Flip(&GameSetting::IsUsableSound, &GameSetting::SetSoundSetting, imageSoundToggle);
}

void OptionPopup::OnVibrationToggleClick() {
    Flip(&GameSetting::IsUsableVibration, &GameSetting::SetVibrationSetting,
         imageViberationToggle);
}

void OptionPopup::OnQulityToggleClick() {
    Flip(&GameSetting::IsUsableQulity, &GameSetting::SetQulitySetting, imageQulityToggle);
}

void OptionPopup::OnLanguageButtonClick() {
    if (languagePopup) languagePopup->gameObject().SetActive(true);
}

// Build does not set achievementPopup, so the button does nothing until an owner supplies one.
void OptionPopup::OnAchievementButtonClick() {
    if (achievementPopup) achievementPopup->Show(true);
}

void OptionPopup::OnTutorialButtonClick() {
    // An owner's onTutorial handler takes precedence over the network manager's tutorial. The
    // handler is called through a local copy, so it may replace onTutorial while it runs.
    if (auto tutorial = onTutorial)
        tutorial();
    else if (NetworkManager* net = NetworkManager::Instance())
        net->StartTutorial();
    // The options close in either case, without animation, and save the settings on the way.
    Hide(false);
}

void OptionPopup::OnCouponButtonClick() {
    // The field is emptied before the popup opens, so a code typed earlier and then cancelled does
    // not reappear.
    if (couponInputField) couponInputField->SetText("");
    if (couponPopup) couponPopup->Show(false);
}

void OptionPopup::OnCouponHideButtonClick() {
    if (couponPopup) couponPopup->Hide(false);
}

// Sends a typed code to the player's account. An empty code is answered at once with the notice
// for an unknown coupon, and the entry popup stays open for another try. Otherwise the entry
// closes before the request goes out.
void OptionPopup::OnUsedCouponButtonClick(std::string text) {
    if (text.empty()) return Notice("NOT_REGIST_COUPON");
    if (couponInputField) couponInputField->SetText("");
    if (couponPopup) couponPopup->Hide(false);
    PlayerData* player = PlayerData::InstanceOrNull();
    // Without player data nothing is sent; -1 is none of the known results and so ends in the
    // error popup.
    if (!player) return OnConfirmCouponComplete(-1, {});
    AccountScreens::Of(world()).ShowWaitingPopup(true);
    Engine::Ref<OptionPopup> self(this);
    player->UseCoupon(text, [self](int detaile, std::string itemId, std::string mailId) {
        if (OptionPopup* p = self.Get()) {
            // The mail id has to be stored first, because a successful result leads straight into
            // ClaimCouponGift, which reads it.
            p->couponMailId = mailId;
            p->OnConfirmCouponComplete(detaile, itemId);
        }
    });
}

// Sorts the result of a coupon request: 0 is a success, 1 and 2 mean the code was already used, 3
// means it is not registered, and anything else opens the error popup.
void OptionPopup::OnConfirmCouponComplete(int detaile, const std::string& itemId) {
    // Success returns before the waiting popup is hidden, since the gift still has to be fetched;
    // ClaimCouponGift's finish step hides it.
    if (detaile == 0) return ClaimCouponGift(itemId);
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (detaile == 1 || detaile == 2) return Notice("ALREADY_USED_COUPON");
    if (detaile == 3) return Notice("NOT_REGIST_COUPON");
    if (auto* im = InterfaceManager::InstanceOrNull())
        if (auto* error = im->GetPopupComponent<ErrorPopup>()) error->Show("Coupone Failed", {});
}

// The gift waits in a mail of its own: it is claimed like a mailbox gift, then the mail goes.
void OptionPopup::ClaimCouponGift(const std::string& itemId) {
    std::vector<std::string> parts;
    // Splits the id at each '-': "GC-500" gives "GC" and "500". The last piece runs to the end of
    // the string, and an empty id gives one empty piece, so parts is never empty.
    for (size_t from = 0;;) {
        size_t at = itemId.find('-', from);
        parts.push_back(itemId.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    PlayerData* player = PlayerData::Instance();
    // The mail id is copied because the reply comes later, when couponMailId may hold another
    // value or this popup may be gone. The handlers below capture no this for the same reason.
    const std::string mail = couponMailId;
    // Runs when a gift request answers, not before: until then the waiting popup stays up and the
    // mail is kept. Without a mail id there is nothing to delete.
    auto finish = [mail] {
        AccountScreens::Of(PlayerData::Instance()->world()).HideWaitingPopup(false);
        if (!mail.empty()) PlayerData::Instance()->DeleteMail(mail);
    };
    auto* im = InterfaceManager::InstanceOrNull();
    // A missing reward popup does not stop the claim; the gift is still fetched, and just its
    // display is left out.
    Engine::Ref<RewardPopup> reward(im ? im->GetPopupComponent<RewardPopup>() : nullptr);
    // A currency gift needs two pieces, code and amount, and is requested with both as text.
    if (parts.size() >= 2 && (parts[0] == "GC" || parts[0] == "GJ")) {
        player->ReciveCurrency(parts[0], parts[1], [reward, finish](std::string code, std::string amount) {
            finish();
            if (reward) reward->Setup(code, amount);
        });
        return;
    }
    // An item gift needs three pieces, of which the second is the display name and the third the
    // amount. From "X-Fire-3" the id is looked up for "Fire" and "3" is requested; the first piece
    // is not used here.
    const std::string id = parts.size() >= 3 ? player->GetItemIdByDisplayName(parts[1]) : "";
    // Too few pieces or an unknown name ends as a failed coupon: the waiting popup is hidden and
    // the error shown. The finish step is not reached, so the mail stays.
    if (id.empty()) return OnConfirmCouponComplete(-1, {});
    player->ReciveItem(id, parts[2], [reward, finish](std::vector<Services::ItemInstance> items,
                                                      std::string amount) {
        // Clean-up comes before the test for the reward popup, so the waiting popup and the mail
        // go even when there is nowhere to show the items.
        finish();
        if (!reward) return;
        auto list = std::make_shared<std::vector<RewardPopup::Item>>();
        for (const auto& i : items) list->push_back({i.itemClass, i.itemId, std::nullopt});
        reward->Setup(list, amount);
    });
}

// Region "KR" gets the Korean page, and every other value, the empty one included, gets the
// general page. The path begins with "/", so pageHost is expected without one at its end.
std::string OptionPopup::ServiceURL(const std::string& region) const {
    return pageHost + (region == "KR" ? "/terms_of_service_kr.html" : "/terms_of_service.html");
}

std::string OptionPopup::PrivacyURL(const std::string& region) const {
    return pageHost + (region == "KR" ? "/privacy_policy_kr.html" : "/privacy_policy.html");
}

namespace {
// Without a login manager the region is empty, which leads both page functions to their general
// page.
std::string Region() {
    LoginManager* login = LoginManager::InstanceOrNull();
    return login ? login->GetRegionCode() : std::string();
}
}  // namespace

void OptionPopup::OpenServiceURL() { Services::Device::Of(world()).OpenURL(ServiceURL(Region())); }

void OptionPopup::OpenPrivacyURL() { Services::Device::Of(world()).OpenURL(PrivacyURL(Region())); }

void OptionPopup::OnMoreGameButtonClick() {
    // The developer id goes into the query as it stands, so it has to be stored in a form that is
    // valid in a URL.
    Services::Device::Of(world()).OpenURL(storeHost + "/store/apps/dev?id=" + developerId);
}

// Linking is left to the login manager; without one the tap has no effect, and the same holds for
// the Google button.
void OptionPopup::OnFacebookLinkClick() {
    if (LoginManager* login = LoginManager::InstanceOrNull()) login->DoFacebookLink({});
}

void OptionPopup::OnGoogleLinkClick() {
    if (LoginManager* login = LoginManager::InstanceOrNull()) login->DoGoogleLink();
}

}  // namespace Vantor::UI
