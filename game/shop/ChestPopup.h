#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// A chest of the shop in detail: its name, picture, contents and jewel price; the
// confirmation buys it through the account, whose reply opens the reward screen.
class ChestPopup : public UIPopup {
public:
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::Image> chestIconImage;
    Engine::Ref<Engine::GameObject> epicBackImage;
    std::vector<Engine::Ref<Engine::GameObject>> infoList;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<UIPopup> uIBuyPopup;
    Engine::Ref<UIPopup> uIJewelryNotEnoughPopup;
    int type = 0;

    static ChestPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void SetChestPopup(const std::string& _name, const std::string& _price, int _type,
                       Engine::Color _color);
    void SetInfoUI(int _type);
    virtual void OnClickClose() { Hide(false); }
    virtual void OnClickBuy();
    virtual void OnClickBuyOK();
    void SetHideParentPopup() { Hide(false); }
};

}  // namespace Vantor::UI
