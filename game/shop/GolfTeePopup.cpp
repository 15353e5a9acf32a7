/*
 * Adds a held count and its own purchase path to the common item popup. Show lets the base fill
 * the popup and then writes the count, OnClickBuyOK checks the funds and sends the purchase, and
 * OnPurchaseInventory redraws, reports success and closes.
 */
#include "game/shop/GolfTeePopup.h"

#include "engine/ui/Text.h"
#include "game/core/BuildDefine.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

void GolfTeePopup::Wire(Engine::World& world, Engine::GameObject* root) {
    CommonPopup::Wire(world, root);
    textInvenCount = ShopLayout::Label(world, "Held", MessageBoxLayout::Panel(root), {-190, -110},
                                       {200, 44}, 32);
}

// The upgrade action is ignored, and the base gets nullptr in its place.
void GolfTeePopup::Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                        const std::string& strKey, CommonCard* commonCard,
                        std::function<void(bool)> actionComplete, std::function<void(bool)>) {
    CommonPopup::Show(bundledItem, catalogItem, strKey, commonCard, std::move(actionComplete),
                      nullptr);
    const auto* held = Held();
    // An item held without a number of remaining uses reads "x0"; with no such item held the text
    // is empty.
    if (textInvenCount)
        textInvenCount->text = held ? "x" + std::to_string(held->remainingUses.value_or(0)) : "";
}

void GolfTeePopup::OnClickBuyOK() {
    if (!select_bundledItem) return;
    PlayerData& p = *PlayerData::Instance();
    // Jewels are checked before coins, and the first shortage opens its popup and ends the
    // purchase before a request is sent.
    if (BuildDefine::BeforeBuyCheckVirtualCurrency) {
        if (!p.CheckBuyJewelryVirtualCurrency(&*select_bundledItem))
            return ShowLack(uIJewelryNotEnoughPopup, true, nullptr);
        if (!p.CheckBuyCoinVirtualCurrency(&*select_bundledItem))
            return ShowLack(uICoinNotEnoughPopup, true, nullptr);
    }
    SendPurchaseItem(*select_bundledItem);
}

void GolfTeePopup::OnPurchaseInventory() {
    if (select_bundledItem && select_catalogItem) {
        // Copied first, so the pointers given to Show do not point into the select_ members of the
        // popup it is filling.
        const CatalogItem bundle = *select_bundledItem;
        const CatalogItem item = *select_catalogItem;
        Show(&bundle, &item, select_strKey, select_commonCard.Get(), onActionComplete, nullptr);
    }
    if (onActionComplete) onActionComplete(true);
    Hide(false);
    HideBusy();
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
}

}  // namespace Vantor::UI
