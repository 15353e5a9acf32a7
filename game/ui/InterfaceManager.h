#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/core/ERuleType.h"
#include "game/core/MatchScreens.h"
#include "game/core/SingletonComponent.h"
#include "game/core/UIBase.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class CanvasGroup;
class EventSystem;
}  // namespace Engine

namespace Vantor {

// The registry of a scene's screens and popups, looked up by the ids set in the
// scene or by type; one screen is the displayed one. The popups that are open form
// the back-key stack, whose top the back key closes. It answers the match's
// questions to the screens for its World.
class InterfaceManager : public SingletonComponent<InterfaceManager>, public MatchScreens {
public:
    enum class EInterfaceType { None = 0, Main = 1, InGame = 2 };
    // The last 1-vs-1 choice from the home screen.
    struct InterfaceData {
        std::string selectedTeeName;
        ERuleType selectedRuleType = ERuleType::None;
        template <class V>
        void Fields(V& v) {
            v("selectedTeeName", selectedTeeName);
            v("selectedRuleType", selectedRuleType);
        }
    };
    // In the data folder; kept from one scene's registry to the next.
    static constexpr const char* DataFileName = "InterfaceData.bytes";
    static constexpr float inchToCm = 2.54f;

    EInterfaceType type = EInterfaceType::None;
    // When empty, the first one found in the scene at start.
    Engine::Ref<Engine::EventSystem> eventSystem;
    float dragThresholdCM = 0.5f;
    // Either list may hold empty entries; every lookup skips them. The first entry
    // of an id wins.
    std::vector<Engine::Ref<UI::UIBase>> uiList;
    std::vector<Engine::Ref<UI::UIPopup>> popupList;
    std::vector<Engine::Ref<Engine::CanvasGroup>> canvasGroups;
    // Raised by the back key when no popup is open.
    Engine::Event<> onEscapeEvents;
    Engine::Event<> sceneChagnedEvents;
    std::string DisplayedScreenName;
    std::string PrevDisplayedScreenName;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Once: a screen that registers itself is not listed twice by its scene.
    void RegisterUI(UI::UIBase* ui);
    void RegisterPopup(UI::UIPopup* popup) { popupList.emplace_back(popup); }

    // None, with an error line, when the scene holds no such screen or popup.
    UI::UIBase* GetUI(const std::string& id) const;
    UI::UIPopup* GetPopup(const std::string& id) const;
    // Replaces the screen registered as `id`.
    void SetUI(const std::string& id, UI::UIBase* uIBase);
    // The typed lookups miss silently.
    template <class T>
    T* GetUIComponent(const std::string& id) const {
        return ComponentOf<T>(uiList, id);
    }
    template <class T>
    T* GetUIComponent() const {
        return FirstComponent<T>(uiList);
    }
    template <class T>
    T* GetPopupComponent(const std::string& id) const {
        return ComponentOf<T>(popupList, id);
    }
    template <class T>
    T* GetPopupComponent() const {
        return FirstComponent<T>(popupList);
    }

    // Screens. Without an overlay the displayed screen is hidden first; with one it
    // stays open and only the name moves.
    UI::UIBase* Show(const std::string& id, bool bOverlay = false);
    // Leaves DisplayedScreenName as it is.
    void Hide(const std::string& id);
    // Replaces the displayed screen, sliding it out when animated.
    UI::UIBase* ShowOverlay(const std::string& id, bool bAnimation);

    // Popups.
    UI::UIPopup* ShowPopup(const std::string& id, bool bAnimation);
    void HidePopup(const std::string& id, bool bAnimation);
    // Hides it after `duration` seconds even when it was closed and opened meanwhile.
    void ShowAndHidePopup(const std::string& id, float duration, bool isShowAnim,
                          bool isHideAnim);

    // The back-key stack, the top last.
    bool IsDisplayedPopup() const override;
    void AddDisplayedPopup(UI::UIPopup* popup);
    void RemoveDisplayedPopup(UI::UIPopup* popup);
    // Closes the top of the stack without animation and without its callbacks.
    void DoHidePopup();
    bool CloseTopPopup() override;
    std::vector<UI::UIPopup*> DisplayedPopups() const;

    void ShowLoading() override;
    void HideLoading() override;
    void SetGroupAlpha(float alpha);

    // Reaches the file when the registry goes with its scene.
    void SetSelectedMapData(const std::string& teeName, ERuleType ruleType);
    // A missing or unreadable file gives a new record.
    void LoadInterfaceData();
    void SaveInterfaceData();
    const InterfaceData& Data() const { return data; }
    // The main scene became the active one: when signed in, its handlers run and the
    // company logo goes.
    void OnSceneChanged();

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
    template <class T, class E>
    static T* ComponentOf(const std::vector<Engine::Ref<E>>& list, const std::string& id) {
        for (const auto& e : list)
            if (e && e->id == id) return e->template GetComponent<T>();
        return nullptr;
    }
    template <class T, class E>
    static T* FirstComponent(const std::vector<Engine::Ref<E>>& list) {
        for (const auto& e : list)
            if (e)
                if (T* t = e->template GetComponent<T>()) return t;
        return nullptr;
    }
    void SetupEventSystem();
    void DropClosedEntries();

    std::vector<Engine::Ref<UI::UIPopup>> displayedPopupList;
    InterfaceData data;
    bool dataLoaded_ = false;
};

}  // namespace Vantor
