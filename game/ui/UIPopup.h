#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Vantor::UI {

// Base of the popups a scene registers with the interface manager. A
// force-hidable popup sits on the back-key stack while it is shown.
class UIPopup : public Engine::Component {
public:
    std::string id;
    bool isForceHide = true;

    bool IsDisplayed() const { return displayed; }
    // Shows the popup; nothing while it is shown already.
    virtual void Show(bool bPlayAnim);
    virtual void Hide(bool bAnimation);
    // The opening animation of the last Show.
    bool playedAnimation = false;

private:
    bool displayed = false;
};

}  // namespace Vantor::UI
