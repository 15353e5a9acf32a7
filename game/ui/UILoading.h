#pragma once
#include <functional>

#include "game/core/UIBase.h"

namespace Vantor::UI {

// The loading overlay of a scene.
class UILoading : public UIBase {
public:
    void Show() { gameObject().SetActive(true); }
    // Deactivates the overlay, then runs the callback at once when given.
    void Hide(const std::function<void()>& resultCallback) {
        gameObject().SetActive(false);
        if (resultCallback) resultCallback();
    }
};

}  // namespace Vantor::UI
