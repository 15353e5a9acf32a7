#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The sign-in choice of a first start: play as a guest, or sign in with the
// social network or the games service. A choice closes the popup and starts
// that sign-in.
class LoginPopup : public UIPopup {
public:
    static LoginPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void OnGuestButtonClick();
    void OnFacebookButtonClick();
    void OnGoogleButtonClick();
};

}  // namespace Vantor::UI
