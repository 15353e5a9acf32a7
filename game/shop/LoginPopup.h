#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The sign-in choice of a first start: play as a guest, or sign in with the
// social network or the games service. A choice closes the popup and starts
// that sign-in; closed without one (the back key) it signs in as a guest.
class LoginPopup : public UIPopup {
public:
    // A sign-in button was pressed since the popup was shown.
    bool bLogined = false;

    static LoginPopup* Build(Engine::World& world, Engine::GameObject* parent);

    using UIPopup::Show;
    void Show(bool bPlayAnim) override;
    void Hide(bool bAnimation) override;

    void OnGuestButtonClick();
    void OnFacebookButtonClick();
    void OnGoogleButtonClick();
};

}  // namespace Vantor::UI
