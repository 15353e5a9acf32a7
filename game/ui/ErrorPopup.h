#pragma once
#include <functional>
#include <string>

#include "game/ui/UIPopup.h"

namespace Vantor::UI {

// An error message with a confirm button; never on the back-key stack.
class ErrorPopup : public UIPopup {
public:
    using UIPopup::Show;
    ErrorPopup() { isForceHide = false; }
    std::string message, title;

    void Show(const std::string& text, std::function<void()> confirm,
              const std::string& titleMessage = {}, bool showRefuseBtn = false,
              std::function<void()> refuse = {}, bool isPlayAnim = false);
    void Confirm();

private:
    std::function<void()> confirm_;
};

}  // namespace Vantor::UI
