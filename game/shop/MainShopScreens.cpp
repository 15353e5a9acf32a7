/*
 * Stays registered as the world's AccountShop from Awake to OnDestroy, and passes the video state
 * to the bottom bar and the shop, skipping whichever reference does not resolve.
 */
#include "game/shop/MainShopScreens.h"

#include "engine/scene/GameObject.h"
#include "game/shop/UIShop.h"
#include "game/shop/UISideMenuBottom.h"

namespace Vantor::UI {

void MainShopScreens::Awake() {
    AccountShop::Register(world(), *this);
}

void MainShopScreens::OnDestroy() {
    AccountShop::Unregister(world(), *this);
}

void MainShopScreens::ShowShopVideo(bool available) {
    if (UISideMenuBottom* bar = bottom.Get())
        if (bar->dailyShopPopup) bar->dailyShopPopup->SetActive(available);
    if (UIShop* s = shop.Get()) s->ActiveVideoButton(available);
}

}  // namespace Vantor::UI
