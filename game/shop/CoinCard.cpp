/*
 * Lets the common card refresh first, then overwrites its count label with the pack's coin amount,
 * or logs why none was found.
 */
#include "game/shop/CoinCard.h"

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopOffer.h"

void CoinCard::OnUpdate(bool bLoad) {
    CommonCard::OnUpdate(bLoad);
    if (!bundledItem) return;
    std::string why;
    if (auto text = ShopOffer::CoinPackCount(*bundledItem, &why)) {
        if (textSellCount) textSellCount->text = *text;
    } else {
        world().log.Info(why);
    }
}
