#pragma once
#include <functional>
#include <string>

#include "game/kez/KezPopup.h"

namespace Kez {

// A one-button message popup, made from the template "Prefabs/KezUtil/NotiPopup".
// Its button closes it only when a callback was given: without one the popup
// stays open.
class NotiPopup : public KezPopup {
public:
    using PopupClosed = std::function<void()>;

    // Shows a popup at the top level of the current scene; its scene object, or
    // null when the template is missing.
    static Engine::GameObject* create(const std::string& title, const std::string& text,
                                      PopupClosed reseult);

private:
    void init();
    void setContentsBtn();
    void OnYes();

    PopupClosed _delegate;
};

}  // namespace Kez
