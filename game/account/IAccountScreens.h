#pragma once
#include <functional>
#include <string>
#include <vector>

// What the account layer asks of the screens and popups (built by the UI
// subsystem; a scene without them leaves this unset).
class IAccountScreens {
public:
    virtual ~IAccountScreens() = default;

    // The busy popup "waitingPopup".
    virtual void ShowWaitingPopup(bool animate) = 0;
    virtual void HideWaitingPopup(bool animate) = 0;

    // The error popup, found by type. Answers false when the scene has none.
    struct ErrorPopup {
        std::string message;
        std::string title;  // empty: the popup's default
        bool showRefuse = false;
        bool animate = false;
        std::string confirmLabel;  // empty: unchanged
        std::function<void()> onConfirm;
    };
    virtual bool ShowErrorPopup(const ErrorPopup& popup) = 0;

    // The top bar "sideMenuTop", when present.
    virtual void RefreshJewelry(int balance) = 0;
    virtual void RefreshCoin(int balance) = 0;
    // The bottom menu's badges.
    virtual void UpdateBadge() = 0;
    // The reward card screen: granted items shown card by card.
    virtual void DrawRewardScreen(const std::vector<std::string>& itemIds, int boxType) = 0;

    // Texts by key (popup texts and UI texts of the text tables).
    virtual std::string PopupText(const std::string& key) = 0;
    virtual std::string UiText(const std::string& key) = 0;
};

// The social network's app-event log.
class IAppEventLog {
public:
    virtual ~IAppEventLog() = default;
    virtual void LogAppEvent(const std::string& name, const std::string& text) = 0;
};
