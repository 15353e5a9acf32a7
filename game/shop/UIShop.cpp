#include "game/shop/UIShop.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/shop/CoinCard.h"
#include "game/shop/CoinPopup.h"
#include "game/shop/CommonCard.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor::UI {

namespace {

void Refresh(const std::vector<Engine::Ref<CommonCard>>& cards) {
    for (const auto& card : cards)
        if (card) card->OnUpdate(false);
}

}  // namespace

UIShop* UIShop::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = ShopLayout::Fill(world, "Shop", parent);
    auto* shop = root->AddComponent<UIShop>();
    shop->id = "shop";
    Engine::GameObject* page = ShopLayout::Object(world, "Cards", root, {0, 0}, {1080, 1800});
    auto* popup = CommonPopup::Build<CommonPopup>(world, parent, "ShopItemPopup");
    auto* coins = CommonPopup::Build<CoinPopup>(world, parent, "CoinPopup");
    shop->commonPopup = popup;
    shop->coinPopup = coins;
    const float xs[] = {-340, 0, 340};
    const float rowY[] = {730, 365, 0, -365, -730};
    struct Row {
        const char* slot;
        int first;
        std::vector<Engine::Ref<CommonCard>>* list;
    };
    const Row rows[] = {{"Driver", 1, &shop->listDriverCard},
                        {"Avatar", 1, &shop->listAvatarCard},
                        {"Ball", 4, &shop->listBallCard},
                        {"GolfTee", 1, &shop->listOtherCard}};
    for (size_t r = 0; r < std::size(rows); ++r)
        for (int i = 0; i < 3; ++i) {
            const std::string slot = rows[r].slot + ("-" + std::to_string(rows[r].first + i));
            rows[r].list->emplace_back(CommonCard::Build<CommonCard>(
                world, page, slot.c_str(), xs[i], rowY[r], slot + "-Slot-Result",
                slot + "-Slot-Buy", popup));
        }
    for (int i = 0; i < 3; ++i) {
        const std::string key = "COINCARD-" + std::to_string(i + 1);
        shop->listOtherCard.emplace_back(CommonCard::Build<CoinCard>(
            world, page, key.c_str(), xs[i], rowY[4], key, "", coins));
    }
    if (auto* im = InterfaceManager::InstanceOrNull()) im->RegisterUI(shop);
    return shop;
}

UIShop* UIShop::Find() {
    auto* im = InterfaceManager::InstanceOrNull();
    return im ? im->GetUIComponent<UIShop>("shop") : nullptr;
}

void UIShop::OnUpdateDriverCard() { Refresh(listDriverCard); }
void UIShop::OnUpdateAvatarCard() { Refresh(listAvatarCard); }
void UIShop::OnUpdateBallCard() { Refresh(listBallCard); }

void UIShop::OnUpdateCards() {
    OnUpdateDriverCard();
    OnUpdateAvatarCard();
    OnUpdateBallCard();
    Refresh(listOtherCard);
}

}  // namespace Vantor::UI
