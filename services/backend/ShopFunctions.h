#pragma once

namespace Services {

class CloudFunctionRegistry;

// The shop, all at the server's own catalog prices: the daily slot rotation
// ("GetShopItemList"), the daily video reward ("GetVideoState",
// "VideoRewardBall"), bundle and coin-pack purchases ("BuyShopEvaluateRandom",
// "BuyShopVirtualCurrency") and the driver upgrade ("ItemUpgrade"). The slots
// and their drop tables are the title data "ShopSlotTable".
void RegisterShopFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
