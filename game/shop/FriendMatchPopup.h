#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The banner that tells the invited player who asks for a friend match: it slides in from
// above the screen, and yes joins the inviter's match.
class FriendMatchPopup : public UIPopup {
public:
    float originPosY = 0;  // the anchored y out of view, taken at Initialize

    void Initialize() override;
    using UIPopup::Show;
    void Show(bool bPlayAnim, const std::string& message) override;
    void OnYesButtonClick();
    void OnNoButtonClick();

    // The popup (id "friendMatch") under `parent`, out of view.
    static FriendMatchPopup* Build(Engine::World& world, Engine::GameObject* parent);

private:
    Engine::Routine UpdateAnimation(bool isShow);
};

}  // namespace Vantor::UI
