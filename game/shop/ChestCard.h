#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
namespace Vantor::UI {
class ChestPopup;
}

// A reward box of one kind sold for jewels: its name, picture and price; a tap opens the
// chest popup on it.
class ChestCard : public Engine::Component {
public:
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::Image> chestIconImage;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Vantor::UI::ChestPopup> chestPopup;
    std::vector<Engine::Color> fontColor;
    int chestType = 1;

    static ChestCard* Build(Engine::World& world, Engine::GameObject* parent, float x, float y,
                            int chestType, int price, Vantor::UI::ChestPopup* popup);

    void SetChestCard();
    void ShowChestPopup();
};
