#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class ChestCard;
class CommonCard;
class VideoBallCard;

namespace Vantor::UI {

class CommonPopup;

// The shop tab "shop": the day's driver, caddie, ball and golf-tee slots, the ball cards and
// the coin packs, each a card on its shop key, with the item popups they open.
class UIShop : public UIBase {
public:
    std::vector<Engine::Ref<CommonCard>> listDriverCard;
    std::vector<Engine::Ref<CommonCard>> listAvatarCard;
    std::vector<Engine::Ref<CommonCard>> listBallCard;
    std::vector<Engine::Ref<CommonCard>> listOtherCard;  // golf tees and coin packs
    Engine::Ref<CommonPopup> commonPopup;
    Engine::Ref<CommonPopup> coinPopup;
    Engine::Ref<CommonPopup> ballPopup;
    Engine::Ref<CommonPopup> golfTeePopup;
    std::vector<Engine::Ref<ChestCard>> listChestCard;
    Engine::Ref<VideoBallCard> videoBallCard;

    // The screen with its cards and popups, hidden, under `parent`; registered with the
    // scene's interface manager when it has one.
    static UIShop* Build(Engine::World& world, Engine::GameObject* parent);
    // The scene's shop screen; none without one.
    static UIShop* Find();

    void OnUpdateDriverCard();
    void OnUpdateAvatarCard();
    void OnUpdateBallCard();
    // The video card's watch button while today's video ball is open, else its countdown.
    void ActiveVideoButton(bool available);
    // Every card again, as after an inventory read.
    void OnUpdateCards();
};

}  // namespace Vantor::UI
