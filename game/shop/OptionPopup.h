#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class InputField;
class Text;
class World;
}  // namespace Engine
class LanguagePopup;
class UIAchivement;

namespace Vantor {
class GameSetting;
}

namespace Vantor::UI {

// The settings of the main scene: sound, vibration and quality switches kept in the local
// settings file, the language choice, a coupon entry, account linking, the publisher's
// pages, the achievement list, a replay of the tutorial, the player id and the version.
// The switches change the settings at once; closing the popup stores them.
class OptionPopup : public UIPopup {
public:
    Engine::Ref<Engine::GameObject> optionObj;
    Engine::Ref<Engine::Image> imageSoundToggle, imageViberationToggle, imageQulityToggle;
    // 0 on, 1 off.
    std::vector<std::string> toggleSprites{"btn_confirm", "panel_dark"};
    Engine::Ref<Engine::GameObject> googleButtonObj, appleButtonObj, couponButtonObj;
    Engine::Ref<UIPopup> couponPopup;
    Engine::Ref<LanguagePopup> languagePopup;
    Engine::Ref<UIAchivement> achievementPopup;
    Engine::Ref<Engine::InputField> couponInputField;
    Engine::Ref<Engine::Text> playFabIdText, versionText;
    // Where the publisher's pages are (settings of the build).
    std::string pageHost = "https://www.vantor-games.example";
    std::string storeHost = "https://play.google.com";
    std::string developerId = "Vantor+Games";
    // What the tutorial button does beyond asking the connection manager; the scene may set
    // it.
    std::function<void()> onTutorial;

    // The popup, hidden, under `parent`, with its coupon entry and language choice.
    static OptionPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    using UIPopup::Show;
    void Show(bool bPlayAnim) override;
    void Hide(bool bAnimation) override;

    void OnSoundToggleClick();
    void OnVibrationToggleClick();
    void OnQulityToggleClick();
    void OnLanguageButtonClick();
    void OnAchievementButtonClick();
    void OnTutorialButtonClick();
    void OnCouponButtonClick();
    void OnCouponHideButtonClick();
    void OnUsedCouponButtonClick(std::string text);
    void OpenServiceURL();
    void OpenPrivacyURL();
    void OnMoreGameButtonClick();
    void OnFacebookLinkClick();
    void OnGoogleLinkClick();
    void OnGameCenterLinkClick() {}
    // 0 granted (the gift is claimed from the mail holding it), 1 or 2 used, 3 unknown,
    // anything else failed.
    void OnConfirmCouponComplete(int detaile, const std::string& itemId);

    // The page a link opens for the region.
    std::string ServiceURL(const std::string& region) const;
    std::string PrivacyURL(const std::string& region) const;

private:
    // Switches a setting and its image over.
    void Flip(bool (GameSetting::*isOn)() const, void (GameSetting::*set)(bool),
              const Engine::Ref<Engine::Image>& image);
    void ShowToggles();
    void ShowToggle(const Engine::Ref<Engine::Image>& image, bool on);
    void ClaimCouponGift(const std::string& itemId);
    std::string couponMailId;
};

}  // namespace Vantor::UI
