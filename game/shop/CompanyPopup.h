#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The studio's mark over the whole main scene while the start checks the server: shown when
// the scene starts before this run's sign-in has begun, hidden (by id, "CompanyPopup") once
// it begins or when the player is signed in already. Without a sign-in to wait for it stays
// hidden. The back key does not close it.
class CompanyPopup : public UIPopup {
public:
    static CompanyPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
};

}  // namespace Vantor::UI
