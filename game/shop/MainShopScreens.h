#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/AccountShop.h"

namespace Vantor::UI {

class UIShop;
class UISideMenuBottom;

// What the account's item economy redraws in the main scene: the day's shop video
// on the shop's video card and on the bottom bar's marker.
class MainShopScreens : public Engine::Component, public AccountShop {
public:
    Engine::Ref<UISideMenuBottom> bottom;
    Engine::Ref<UIShop> shop;

    void Awake() override;
    void OnDestroy() override;

    void ShowShopVideo(bool available) override;
};

}  // namespace Vantor::UI
