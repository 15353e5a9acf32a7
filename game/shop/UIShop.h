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
class JewelCard;
class MegaDealCard;
class VideoBallCard;

namespace Vantor::UI {

class CommonPopup;

// The shop tab "shop": the store packs (the mega deal and the jewel packs), the day's driver,
// caddie, ball and golf-tee slots, the ball cards and the coin packs, each a card on its shop
// key, with the item popups they open.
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
    // Store packs for real money: the mega deal and the jewel packs.
    Engine::Ref<MegaDealCard> megaDealCard;
    std::vector<Engine::Ref<JewelCard>> listJewelCard;

    // The screen with its cards and popups, hidden, under `parent`; registered with the
    // scene's interface manager when it has one.
    static UIShop* Build(Engine::World& world, Engine::GameObject* parent);
    // The scene's shop screen; none without one.
    static UIShop* Find();

    // Shown: the store packs again (their prices arrive once the store has answered).
    void UpdateScreen(bool value) override;

    void OnUpdateDriverCard();
    void OnUpdateAvatarCard();
    void OnUpdateBallCard();
    // The video card's watch button while today's video ball is open, else its countdown.
    void ActiveVideoButton(bool available);
    // Every card again, as after an inventory read.
    void OnUpdateCards();
};

}  // namespace Vantor::UI
