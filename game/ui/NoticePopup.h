#pragma once
#include <functional>
#include <string>

#include "game/ui/UIPopup.h"

namespace Vantor::UI {

// A message with a yes button and, when asked, a no button.
class NoticePopup : public UIPopup {
public:
    using UIPopup::Show;
    std::string message;
    bool showRefuseBtn = false;

    void Show(const std::string& text, std::function<void()> confirm, bool refuseButton,
              std::function<void()> refuse, bool isPlayAnim);
    void Confirm();
    void Refuse();

private:
    std::function<void()> confirm_, refuse_;
};

}  // namespace Vantor::UI
