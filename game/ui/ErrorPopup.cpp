#include "game/ui/ErrorPopup.h"

#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

void ErrorPopup::Show(const std::string& text, std::function<void()> confirm,
                      const std::string& titleMessage, bool, std::function<void()>,
                      bool isPlayAnim) {
    if (IsDisplayed() || text.empty()) return;
    message = text;
    title = titleMessage;
    if (title.empty())
        if (auto* lm = LanguageManager::InstanceOrNull()) title = lm->GetUIText("ERROR_TITLE");
    confirm_ = std::move(confirm);
    UIPopup::Show(isPlayAnim);
}

void ErrorPopup::Confirm() {
    auto action = std::move(confirm_);
    Hide(false);
    if (action) action();
}

}  // namespace Vantor::UI
