#include "game/ui/NoticePopup.h"

namespace Vantor::UI {

void NoticePopup::Show(const std::string& text, std::function<void()> confirm, bool refuseButton,
                       std::function<void()> refuse, bool isPlayAnim) {
    if (IsDisplayed() || text.empty()) return;
    message = text;
    showRefuseBtn = refuseButton;
    confirm_ = std::move(confirm);
    refuse_ = std::move(refuse);
    UIPopup::Show(isPlayAnim);
}

void NoticePopup::Confirm() {
    auto action = std::move(confirm_);
    Hide(false);
    if (action) action();
}

void NoticePopup::Refuse() {
    auto action = std::move(refuse_);
    Hide(false);
    if (action) action();
}

}  // namespace Vantor::UI
