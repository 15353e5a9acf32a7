/*
 * Declares the popup's widgets, its purchase items and the state of the count-up effect. The
 * std::array members share the length Slots, so one slot number picks the matching count label,
 * coin object, jewel object, prices, effect object and limit time. Show and OnClickBuy stand
 * beside base versions of the same name, which the using lines keep callable through this class.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/shop/CommonPopup.h"

namespace Engine {
class Animator;
}

namespace Vantor::UI {

// One ball's packs side by side, each bought for coins or jewels with the back-end's item
// purchase; after the purchase the held count counts up to what the server granted.
class BallPopup : public CommonPopup {
public:
    static constexpr int Slots = 3;
    std::string strCatalogBundleKey = "BALLPOPUP";
    Engine::Ref<Engine::Text> textInvenCount;
    // A vector, so its length is not tied to Slots as that of the arrays is.
    std::vector<Engine::Ref<Engine::Image>> listImages;
    std::array<Engine::Ref<Engine::Text>, Slots> textCounts;
    std::array<Engine::Ref<Engine::GameObject>, Slots> gameObjectsCoins;
    std::array<Engine::Ref<Engine::GameObject>, Slots> gameObjectsJewelrys;
    std::array<Engine::Ref<Engine::Text>, Slots> textJewelryPrices;
    std::array<Engine::Ref<Engine::Text>, Slots> textCoinPrices;
    std::array<Engine::Ref<Engine::GameObject>, Slots> gameObjectEffects;
    Engine::Ref<Engine::Text> textDesc;
    Engine::Ref<Engine::GameObject> gameObjectTalk;
    std::vector<CatalogItem> listPurchaseItems;
    // Starts out empty, so it has to be tested before the item is read.
    std::optional<CatalogItem> sendPurchaseItem;
    bool bEffectBallCount = false;
    float fEffectBallStartCount = 0;
    float fEffectBallEndCount = 0;
    float fEffectBallCountElapsedTime = 0;
    float fEffectBallCountLimitTime = 1;
    // One entry per slot. Raising Slots would leave the added entries at 0, and lowering it below
    // three would not compile.
    std::array<float, Slots> fEffectBallCountLimitTimes{0.8f, 1.0f, 1.5f};

    void Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
              const std::string& strKey, CommonCard* commonCard,
              std::function<void(bool)> actionComplete,
              std::function<void(bool)> upgradeAction) override;
    using CommonPopup::Show;
    void OnClickBuyOK() override;
    void OnClickBuy(int index);
    using CommonPopup::OnClickBuy;
    void SetForceHide() { Hide(false); }
    void OnClickToggleTalk();
    void SetEffectBallCount(bool isRun, bool isEffectApply);
    void SetPrice(const CatalogItem& item, int slot);
    void Update() override;
    void OnDisable() override;

protected:
    void Wire(Engine::World& world, Engine::GameObject* root) override;

    void OnPurchasedInstance(const Services::ItemInstance& instance) override;
    void OnPurchaseInventory() override;
};

}  // namespace Vantor::UI
