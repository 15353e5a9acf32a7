#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/MatchScreens.h"
#include "game/core/SingletonComponent.h"
#include "game/core/UIBase.h"
#include "game/ui/UIPopup.h"

namespace Vantor {

// The registry of a scene's screens and popups, looked up by the ids set in
// the scene, and the back-key stack of displayed popups. It answers the match's
// questions to the screens for its World.
class InterfaceManager : public SingletonComponent<InterfaceManager>, public MatchScreens {
public:
    void Awake() override;
    void OnDestroy() override;

    std::vector<Engine::Ref<UI::UIBase>> uiList;
    std::vector<Engine::Ref<UI::UIPopup>> popupList;

    void RegisterUI(UI::UIBase* ui) { uiList.emplace_back(ui); }
    void RegisterPopup(UI::UIPopup* popup) { popupList.emplace_back(popup); }

    // None (with an error line) when the scene holds no such screen or popup.
    UI::UIBase* GetUI(const std::string& id) const;
    UI::UIPopup* GetPopup(const std::string& id) const;
    template <class T>
    T* GetUIComponent(const std::string& id) const {
        for (const auto& u : uiList)
            if (u && u->id == id) return u->GetComponent<T>();
        return nullptr;
    }
    template <class T>
    T* GetUIComponent() const {
        for (const auto& u : uiList)
            if (u)
                if (T* t = u->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetPopupComponent(const std::string& id) const {
        for (const auto& p : popupList)
            if (p && p->id == id) return p->GetComponent<T>();
        return nullptr;
    }
    template <class T>
    T* GetPopupComponent() const {
        for (const auto& p : popupList)
            if (p)
                if (T* t = p->GetComponent<T>()) return t;
        return nullptr;
    }
    UI::UIPopup* ShowPopup(const std::string& id, bool bAnimation);
    void HidePopup(const std::string& id, bool bAnimation);
    void ShowLoading() override;
    void HideLoading() override;

    // The back-key stack.
    bool IsDisplayedPopup() const override;
    void PushDisplayed(UI::UIPopup* popup);
    void RemoveDisplayed(UI::UIPopup* popup);

    // What the match asks of the screens.
    std::vector<UI::UIBase*> Screens() const override;
    bool ShowNotice(const std::string& text, std::function<void()> confirm) override;
    bool ShowError(const std::string& text, std::function<void()> confirm) override;
    bool ShowReturnMain() override;
    bool HideLoadingThen(std::function<void()> then) override;
    void ShowOpponentLeft() override;
    std::string PopupText(const std::string& key) const override;
    void RefreshTexts() override;

private:
    std::vector<Engine::Ref<UI::UIPopup>> displayed_;
};

}  // namespace Vantor
