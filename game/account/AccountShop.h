#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/backend/BackendRecords.h"
#include "services/common/Registered.h"

// What the item economy of the account asks of the shop: the shop, bag and bottom-bar
// screens that redraw when the store is ready, or the inventory, the shop list or the shop
// video state change. Without an implementation nothing is redrawn.
class AccountShop : public Services::Registered<AccountShop> {
public:
    static constexpr const char* NotAvailable = "[AccountShop] not available: no shop screens";
    virtual ~AccountShop() = default;

    // The shop screen "shop": its set-up (all cards) and the card rows after an inventory.
    virtual void SetupShop() {}
    virtual void UpdateShopCards() {}
    // Shows the shop's video button and the bottom bar's daily marker while the day's
    // shop video reward is still open.
    virtual void ShowShopVideo(bool available) { (void)available; }
    // The bag screen "bag".
    virtual void UpdateBag() {}
};
