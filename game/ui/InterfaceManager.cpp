#include "game/ui/InterfaceManager.h"

#include <algorithm>

#include "game/ui/UILoading.h"

namespace Vantor {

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
