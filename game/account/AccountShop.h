#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/backend/BackendRecords.h"
#include "services/common/Registered.h"

// What the item economy of the account asks of the shop: the in-app purchase service,
// started once the catalog is known, and the shop, bag and bottom-bar screens that redraw
// when the inventory, the shop list or the shop video state change. No shop class
// implements it yet; without one no store product is set up and nothing is redrawn.
class AccountShop : public Services::Registered<AccountShop> {
public:
    static constexpr const char* NotAvailable =
        "[AccountShop] not available: no store products, no shop screens";
    using StoreProducts = std::map<std::string, std::vector<Services::CatalogItem>>;
    virtual ~AccountShop() = default;

    // The purchase service: store product id to its catalog items, in catalog order. The
    // callback replaces an earlier one and runs once the store is ready; nothing happens
    // when the service is already initialized.
    virtual void InitializePurchasing(const StoreProducts& products,
                                      std::function<void()> onInitializeSucceeded) {
        (void)products, (void)onInitializeSucceeded;
    }
    // Restores earlier purchases where the store asks for it (iOS); the callback gets
    // whether the restore succeeded.
    virtual bool RestoresPurchases() const { return false; }
    virtual void RestorePurchases(std::function<void(bool)> onRestore) { (void)onRestore; }

    // The shop screen "shop": its set-up (all cards) and the card rows after an inventory.
    virtual void SetupShop() {}
    virtual void UpdateShopCards() {}
    // Shows the shop's video button and the bottom bar's daily marker while the day's
    // shop video reward is still open.
    virtual void ShowShopVideo(bool available) { (void)available; }
    // The bag screen "bag".
    virtual void UpdateBag() {}
};
