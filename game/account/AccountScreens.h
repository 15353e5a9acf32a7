#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/common/Registered.h"

// What the account layer asks of the screens and popups: the busy and error popups, the
// wallet in the top bar, the menu badges, the reward cards and the texts they show. No
// screen class implements it yet (tests install recorders); without one nothing is shown
// and every text is empty.
class AccountScreens : public Services::Registered<AccountScreens> {
public:
    static constexpr const char* NotAvailable =
        "[AccountScreens] not available: no screens, nothing is shown";
    virtual ~AccountScreens() = default;

    // The busy popup "waitingPopup".
    virtual void ShowWaitingPopup(bool animate) { (void)animate; }
    virtual void HideWaitingPopup(bool animate) { (void)animate; }

    // The error popup, found by type. Answers false when the scene has none.
    struct ErrorPopup {
        std::string message;
        std::string title;  // empty: the popup's default
        bool showRefuse = false;
        bool animate = false;
        std::string confirmLabel;  // empty: unchanged
        std::function<void()> onConfirm;
    };
    virtual bool ShowErrorPopup(const ErrorPopup& popup) {
        (void)popup;
        return false;
    }

    // The notice popup, found by type. Answers false when the scene has none.
    struct NoticePopup {
        std::string message;
        bool showRefuse = false;
        bool animate = true;
        std::function<void()> onConfirm;
        std::function<void()> onRefuse;
    };
    virtual bool ShowNoticePopup(const NoticePopup& popup) {
        (void)popup;
        return false;
    }
    // The notice popup is up (a load or check waits behind it).
    virtual bool IsNoticePopupShown() { return false; }
    // The friend-match invitation popup, found by type, naming the inviter; its yes button
    // runs onYes. False when the scene has none.
    virtual bool ShowFriendMatchPopup(const std::string& inviterName, std::function<void()> onYes) {
        (void)inviterName, (void)onYes;
        return false;
    }

    // Sign-in: the consent popup by id ("Privacy_KR", "Privacy_EU"), calling back once both
    // toggles are on; the login popup; the company-logo popup. False when absent.
    virtual bool ShowPrivacyPopup(const std::string& id, const std::string& region,
                                  std::function<void()> onComplete) {
        (void)id, (void)region, (void)onComplete;
        return false;
    }
    virtual bool ShowLoginPopup() { return false; }
    virtual void HideCompanyPopup() {}

    // The logo overlay of the main scene: its loading bar (the fill only grows) and the
    // fade that uncovers the playable main screen.
    virtual void SetActiveLoadingBar(bool active) { (void)active; }
    virtual void SetLoadingProgress(float progress) { (void)progress; }
    virtual void StartLogoFadeOut() {}

    // The top bar "sideMenuTop", when present.
    virtual void RefreshJewelry(int balance) { (void)balance; }
    virtual void RefreshCoin(int balance) { (void)balance; }
    // The top bar's score and flag (an index of the flag list).
    virtual void UpdateScore(int score) { (void)score; }
    virtual void SetUserFlag(int flag) { (void)flag; }
    // The bottom menu's badges.
    virtual void UpdateBadge() {}
    // The reward card screen: granted items shown card by card.
    virtual void DrawRewardScreen(const std::vector<std::string>& itemIds, int boxType) {
        (void)itemIds, (void)boxType;
    }

    // Texts by key (popup texts and UI texts of the text tables); empty when unknown.
    virtual std::string PopupText(const std::string& key) {
        (void)key;
        return {};
    }
    virtual std::string UiText(const std::string& key) {
        (void)key;
        return {};
    }
};
