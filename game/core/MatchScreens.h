#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/UIBase.h"
#include "services/common/Registered.h"

namespace Vantor {

// What the match asks of the scene's screens and popups (the UI layer's interface manager,
// which registers itself): its registered screens, the popups it shows and the texts they
// say. Without one the scene has no screens: nothing is shown and every lookup is empty.
class MatchScreens : public Services::Registered<MatchScreens> {
public:
    static constexpr const char* NotAvailable =
        "[MatchScreens] not available: no interface manager, the scene shows no screens";
    virtual ~MatchScreens() = default;

    // The registered screens, in registration order.
    virtual std::vector<UI::UIBase*> Screens() const { return {}; }
    // A notice with a yes button; false when the scene has no notice popup.
    virtual bool ShowNotice(const std::string& text, std::function<void()> confirm) {
        (void)text, (void)confirm;
        return false;
    }
    // The error popup; false when the scene has none.
    virtual bool ShowError(const std::string& text, std::function<void()> confirm) {
        (void)text, (void)confirm;
        return false;
    }
    // The leave-the-game question; false when the scene has none.
    virtual bool ShowReturnMain() { return false; }
    // A popup is on the back-key stack.
    virtual bool IsDisplayedPopup() const { return false; }
    // Closes the top of the back-key stack; false when no popup is open.
    virtual bool CloseTopPopup() { return false; }
    virtual void ShowLoading() {}
    virtual void HideLoading() {}
    // Hides the loading screen, then runs `then`; false (and `then` never runs) when the
    // scene has no loading screen.
    virtual bool HideLoadingThen(std::function<void()> then) {
        (void)then;
        return false;
    }
    // The result screen learns that the opponent has left.
    virtual void ShowOpponentLeft() {}
    // A popup text in the current language; empty when unknown.
    virtual std::string PopupText(const std::string& key) const {
        (void)key;
        return {};
    }
    // Every label takes the current language again.
    virtual void RefreshTexts() {}

    // The component T on the screen registered as `id`, or on the first screen that has one.
    template <class T>
    T* Screen(const std::string& id) const {
        for (UI::UIBase* s : Screens())
            if (s->id == id) return s->GetComponent<T>();
        return nullptr;
    }
    template <class T>
    T* Screen() const {
        for (UI::UIBase* s : Screens())
            if (T* t = s->GetComponent<T>()) return t;
        return nullptr;
    }
};

}  // namespace Vantor
