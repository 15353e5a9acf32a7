#pragma once
#include "game/shop/CommonPopup.h"

namespace Vantor::UI {

// The item popup of a golf-tee bundle, bought with the back-end's item purchase.
class GolfTeePopup : public CommonPopup {
public:
    Engine::Ref<Engine::Text> textInvenCount;

    void Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
              const std::string& strKey, CommonCard* commonCard,
              std::function<void(bool)> actionComplete,
              std::function<void(bool)> upgradeAction) override;
    using CommonPopup::Show;
    void OnClickBuyOK() override;

protected:
    void Wire(Engine::World& world, Engine::GameObject* root) override;
    void OnPurchaseInventory() override;
};

}  // namespace Vantor::UI
