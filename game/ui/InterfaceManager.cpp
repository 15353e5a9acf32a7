#include "game/ui/InterfaceManager.h"

#include <algorithm>

#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIRewardScreen.h"

namespace Vantor {

void InterfaceManager::Awake() {
    SingletonComponent::Awake();
    if (!isInstance) MatchScreens::Register(world(), *this);
}

void InterfaceManager::OnDestroy() {
    MatchScreens::Unregister(world(), *this);
}

std::vector<UI::UIBase*> InterfaceManager::Screens() const {
    std::vector<UI::UIBase*> screens;
    for (const auto& u : uiList)
        if (u) screens.push_back(u.Get());
    return screens;
}

bool InterfaceManager::ShowNotice(const std::string& text, std::function<void()> confirm) {
    auto* popup = GetPopupComponent<UI::NoticePopup>();
    if (popup) popup->Show(text, std::move(confirm), false, {}, true);
    return popup;
}

bool InterfaceManager::ShowError(const std::string& text, std::function<void()> confirm) {
    auto* popup = GetPopupComponent<UI::ErrorPopup>();
    if (popup) popup->Show(text, std::move(confirm));
    return popup;
}

bool InterfaceManager::ShowReturnMain() {
    auto* popup = GetPopupComponent<ReturnMainPopup>();
    if (popup) popup->Show(true);
    return popup;
}

bool InterfaceManager::HideLoadingThen(std::function<void()> then) {
    auto* loading = GetUIComponent<UI::UILoading>();
    if (loading) loading->Hide(then);
    return loading;
}

void InterfaceManager::ShowOpponentLeft() {
    if (auto* reward = GetUIComponent<UI::UIRewardScreen>("reward")) reward->OnDisconnectUI();
}

std::string InterfaceManager::PopupText(const std::string& key) const {
    auto* lm = LanguageManager::InstanceOrNull();
    return lm ? lm->GetPopupText(key) : std::string();
}

void InterfaceManager::RefreshTexts() {
    if (auto* lm = LanguageManager::InstanceOrNull()) lm->DoChangedText();
}

UI::UIBase* InterfaceManager::GetUI(const std::string& id) const {
    for (const auto& u : uiList)
        if (u && u->id == id) return u.Get();
    world().log.Error("[InterfaceManager] Find not '" + id + "' UI class");
    return nullptr;
}

UI::UIPopup* InterfaceManager::GetPopup(const std::string& id) const {
    for (const auto& p : popupList)
        if (p && p->id == id) return p.Get();
    world().log.Error("[InterfaceManager] Find not '" + id + "' Popup class");
    return nullptr;
}

UI::UIPopup* InterfaceManager::ShowPopup(const std::string& id, bool bAnimation) {
    UI::UIPopup* p = GetPopup(id);
    if (p) p->Show(bAnimation);
    return p;
}

void InterfaceManager::HidePopup(const std::string& id, bool bAnimation) {
    if (UI::UIPopup* p = GetPopup(id)) p->Hide(bAnimation);
}

void InterfaceManager::ShowLoading() {
    if (auto* l = GetUIComponent<UI::UILoading>()) l->Show();
}

void InterfaceManager::HideLoading() {
    if (auto* l = GetUIComponent<UI::UILoading>()) l->Hide({});
}

bool InterfaceManager::IsDisplayedPopup() const {
    return std::any_of(displayed_.begin(), displayed_.end(), [](const auto& p) { return bool(p); });
}

void InterfaceManager::PushDisplayed(UI::UIPopup* popup) {
    RemoveDisplayed(popup);
    displayed_.emplace_back(popup);
}

void InterfaceManager::RemoveDisplayed(UI::UIPopup* popup) {
    displayed_.erase(std::remove_if(displayed_.begin(), displayed_.end(),
                                    [&](const auto& p) { return !p || p.Get() == popup; }),
                     displayed_.end());
}

}  // namespace Vantor
