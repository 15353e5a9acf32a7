#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/AccountScreens.h"
#include "game/shop/ShopSocialScreens.h"
#include "game/texts/LanguageListener.h"

class PrivacyPolicyPopup;
class ReviewPopup;

namespace Vantor::UI {

class LoginPopup;
class LogoScreen;
class UISideMenuBottom;
class UIHome;
class UISideMenuTop;

// What the account layer shows in the main scene: the busy overlay, the notice
// and error boxes, the consent question, the sign-in choice, the logo with its
// loading bar, the balances in the top bar and the bag badge. When the load
// completes the logo fades and the tab bar sets itself up; a later return to
// the main scene finds the account loaded and starts playable at once. A change
// of language refreshes the map cards and keeps the login record's language.
class MainScreens : public Engine::Component, public AccountScreens, public LanguageListener {
public:
    Engine::Ref<LogoScreen> logo;
    Engine::Ref<LoginPopup> loginPopup;
    Engine::Ref<PrivacyPolicyPopup> privacyPopup;
    Engine::Ref<ReviewPopup> reviewPopup;
    Engine::Ref<UISideMenuBottom> bottom;
    Engine::Ref<UISideMenuTop> top;
    Engine::Ref<UIHome> home;
    // What the reward, mail and achievement replies refresh here; registered while this lives.
    ShopSocialScreens social;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowWaitingPopup(bool animate) override;
    void HideWaitingPopup(bool animate) override;
    bool ShowErrorPopup(const ErrorPopup& popup) override;
    bool ShowNoticePopup(const NoticePopup& popup) override;
    bool IsNoticePopupShown() override;
    bool ShowFriendMatchPopup(const std::string& inviterName, std::function<void()> onYes) override;
    bool ShowPrivacyPopup(const std::string& id, const std::string& region,
                          std::function<void()> onComplete) override;
    bool ShowLoginPopup() override;
    void HideCompanyPopup() override;
    void SetActiveLoadingBar(bool active) override;
    void SetLoadingProgress(float progress) override;
    void StartLogoFadeOut() override;
    void RefreshJewelry(int balance) override;
    void RefreshCoin(int balance) override;
    void UpdateScore(int score) override;
    void SetUserFlag(int flag) override;
    void UpdateBadge() override;
    void DrawRewardScreen(const std::vector<std::string>& itemIds, int boxType) override;
    std::string PopupText(const std::string& key) override;
    std::string UiText(const std::string& key) override;

    void SetMapInfoLanguage() override;
    void SaveLoginData() override;

private:
    void Playable();
};

}  // namespace Vantor::UI
