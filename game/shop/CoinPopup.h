#pragma once
#include "game/shop/CommonPopup.h"

namespace Vantor::UI {

// The item popup of a coin pack, bought for jewels through the shop's currency exchange.
class CoinPopup : public CommonPopup {
public:
    void Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
              const std::string& strKey, CommonCard* commonCard,
              std::function<void(bool)> actionComplete,
              std::function<void(bool)> upgradeAction) override;
    using CommonPopup::Show;
    void OnClickBuyOK() override;
    virtual void OnCompleteBuyShopVirtualCurrency(const CloudResult& reply);
};

}  // namespace Vantor::UI
