#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {
class CommonPopup;
}

// One offer of the shop: the bundle the back-end publishes under the card's shop key (the
// weekday's bundle for a weekly-rotation offer), its item's name, grade, picture, count and
// price, and a held driver's upgrade progress. A tap opens the item popup while the offer can
// be bought; the popup calls the card back after a purchase, a use or a deselect.
class CommonCard : public Engine::Component {
public:
    std::string key_Result;
    std::string key_Buy;
    std::string value_Result;
    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<Engine::Text> textTitle;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjectsBGGrade;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjectsEffectGrade;
    Engine::Ref<Engine::Text> textSellCount;
    Engine::Ref<Engine::GameObject> gameObjectCoin;
    Engine::Ref<Engine::GameObject> gameObjectJewelry;
    Engine::Ref<Engine::Text> textPriceCoin;
    Engine::Ref<Engine::Text> textPriceJewelry;
    Engine::Ref<Engine::Image> imageItem;
    Engine::Ref<Engine::GameObject> gameObjectUpgradeGroup;
    Engine::Ref<Engine::Image> imageUpgradeCountBar;
    Engine::Ref<Engine::Text> textUpgradeCountBar;
    Engine::Ref<Engine::Text> textLevel;
    Engine::Ref<Engine::GameObject> gameObjectUpgradeEffect;
    Engine::Ref<Engine::GameObject> gameObjectDiscount;
    Engine::Ref<Vantor::UI::CommonPopup> commonPopup;
    // Copies: the catalog may be read again while the card shows them.
    std::optional<Services::CatalogItem> bundledItem;
    std::optional<Services::CatalogItem> catalogItem;
    bool isTick = false;
    float elapseTime = 0;
    float tickTime = 60;

    // A card of the shop's look bound to its keys, its centre `at` from the parent's centre.
    template <class Card>
    static Card* Build(Engine::World& world, Engine::GameObject* parent, const char* name, float x,
                       float y, const std::string& keyResult, const std::string& keyBuy,
                       Vantor::UI::CommonPopup* popup) {
        Engine::GameObject* root = Layout(world, parent, name, x, y);
        auto* card = root->AddComponent<Card>();
        card->Wire(world, root, keyResult, keyBuy, popup);
        card->OnUpdate(false);  // it was enabled before it knew its keys
        return card;
    }

    void OnEnable() override { OnUpdate(false); }
    void Update() override;

    virtual void OnClickBuy();
    virtual void OnUpdate(bool bLoad);
    virtual void OnUpdateDiscount(bool bLoad);
    bool IsSale() const;

private:
    static Engine::GameObject* Layout(Engine::World& world, Engine::GameObject* parent,
                                      const char* name, float x, float y);
    void Wire(Engine::World& world, Engine::GameObject* root, const std::string& keyResult,
              const std::string& keyBuy, Vantor::UI::CommonPopup* popup);
};
