/*
 * Adapts the common item popup to coin packs. Show lets the base fill the popup, then replaces the
 * count and leaves only the buy button. OnClickBuyOK checks the player's currencies locally before
 * sending the cloud request, and OnCompleteBuyShopVirtualCurrency applies the currency changes
 * from the reply.
 */
#include "game/shop/CoinPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/shop/ShopOffer.h"

namespace Vantor::UI {

void CoinPopup::Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                     const std::string& strKey, CommonCard* commonCard,
                     std::function<void(bool)> actionComplete, std::function<void(bool)>) {
    // The base call comes first because it fills the selection and sets up the buttons adjusted
    // below. The upgrade action is dropped, as a coin pack has no upgrade.
    CommonPopup::Show(bundledItem, catalogItem, strKey, commonCard, std::move(actionComplete),
                      nullptr);
    if (!select_bundledItem) return;
    std::string why;
    if (auto text = ShopOffer::CoinPackCount(*select_bundledItem, &why)) {
        if (textSellCount) textSellCount->text = *text;
    } else {
        world().log.Info(why);
    }
    // A pack is bought, never used.
    if (buttonUse) buttonUse->SetActive(false);
    if (buttonConfirm) buttonConfirm->SetActive(false);
    if (buttonBuy) buttonBuy->SetActive(true);
}

void CoinPopup::OnClickBuyOK() {
    if (!select_bundledItem) return;
    PlayerData& p = *PlayerData::Instance();
    // Jewels are checked before coins, and the first one lacking shows its own popup and ends
    // here, so no request is sent.
    if (!p.CheckBuyJewelryVirtualCurrency(&*select_bundledItem))
        return ShowLack(uIJewelryNotEnoughPopup, true, nullptr);
    if (!p.CheckBuyCoinVirtualCurrency(&*select_bundledItem))
        return ShowLack(uICoinNotEnoughPopup, true, nullptr);
    auto r = Request("BuyShopVirtualCurrency");
    // The server gets the shop key, the pack and the catalog version, not a price.
    r.arguments->Set("range", select_strKey);
    r.arguments->Set("bundleItemId", select_bundledItem->itemId);
    r.arguments->Set("catalogversion", p.PlayfabCatalogVersion);
    // The reply arrives later, so the handler holds a reference that it can test in case the popup
    // is gone by then.
    Engine::Ref<CoinPopup> self(this);
    r.onResult = [self](const CloudResult& reply) {
        if (self) self->OnCompleteBuyShopVirtualCurrency(reply);
    };
    p.SendCloudFunction(std::move(r));
    ShowBusy();
}

void CoinPopup::OnCompleteBuyShopVirtualCurrency(const CloudResult& reply) {
    std::optional<ReplyReader> data = ReadReply(reply, "OnCompleteBuyShopVirtualCurrency");
    if (!data) return;
    {
        const ReplyReader& d = *data;
        const std::string word = d.Text("result");
        if (word == "ok") {
            world().log.Info("result #1");
            // The reply can carry a subtraction and an addition for each of the two currencies.
            // Each one is passed on by itself, as null when its entry could not be read.
            for (const char* key :
                 {"SubtractJewelryUserVirtualCurrency", "SubtractCoinUserVirtualCurrency",
                  "AddJewelryUserVirtualCurrency", "AddCoinUserVirtualCurrency"}) {
                auto change = CurrencyChangeResult::Read(d.Root()[key]);
                PlayerData::Instance()->UpdateModifyUserVirtualCurrencyResult(change ? &*change
                                                                                     : nullptr);
            }
        } else {
            ShowLackWord(word);
        }
    }
    HideBusy();
    Hide(false);
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
}

}  // namespace Vantor::UI
