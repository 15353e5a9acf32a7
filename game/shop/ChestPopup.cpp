/*
 * Shows one chest in detail and leads the player through buying it. Build makes the popup once,
 * hidden, together with a confirmation box and a box for missing jewels. SetChestPopup must fill
 * it before each showing, since it sets the type and price that the purchase uses. OnClickBuy asks
 * for confirmation, and OnClickBuyOK compares the price with the player's jewels and sends the
 * purchase.
 */
#include "game/shop/ChestPopup.h"

#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"
#include "game/shop/RewardBox.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopMessageBox.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

ChestPopup* ChestPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    using L = ShopLayout;
    Engine::GameObject* root = MessageBoxLayout::Root(world, "ChestPopup", parent);
    auto* popup = root->AddComponent<ChestPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::Image* back = L::Picture(world, "EpicBack", panel, {0, 60}, {420, 420}, "panel_dark");
    popup->epicBackImage = &back->gameObject();
    popup->nameText = L::Label(world, "Name", panel, {0, 300}, {700, 70}, 48);
    popup->chestIconImage = L::Picture(world, "Chest", panel, {0, 60}, {320, 320}, "");
    // The three info texts lie on the same spot, one for each chest type; SetInfoUI makes sure
    // that at most one is visible.
    for (int i = 1; i <= 3; ++i)
        popup->infoList.emplace_back(
            &L::Label(world, "Info", panel, {0, -140}, {700, 60}, 28)->gameObject());
    for (int i = 0; i < 3; ++i)
        popup->infoList[static_cast<size_t>(i)]->GetComponent<Engine::Text>()->text =
            UIPopup::UIText("SHOP_CHEST_INFO_" + std::to_string(i + 1));
    Engine::Ref<ChestPopup> self(popup);
    Engine::Text* price = nullptr;
    L::Button(
        world, "Buy", panel, {0, MessageBoxLayout::ButtonY}, {300, 110}, "btn_warning",
        [self] {
            if (self) self->OnClickBuy();
        },
        " ", &price);
    L::Picture(world, "Gem", panel, {-100, MessageBoxLayout::ButtonY}, {56, 56}, "Jewelry");
    // The label belongs to the buy button, which hands it back through `price`. It is both what
    // the player sees and where OnClickBuyOK reads the cost.
    popup->priceText = price;
    L::Button(world, "Close", panel, {330, 330}, {80, 80}, "btn_close", [self] {
        if (self) self->OnClickClose();
    });
    // Both boxes are placed under `parent` rather than under this popup, so they do not depend on
    // its root being active.
    popup->uIBuyPopup = ShopMessageBox::Build(world, parent, "ChestBuyConfirm", "BUY_ITEM_WARNING");
    popup->uIJewelryNotEnoughPopup = ShopMessageBox::Build(world, parent, "ChestJewelryNotEnough",
                                                           "JEWELRYNOTENOUGH_POPUP_DESC");
    root->SetActive(false);
    return popup;
}

void ChestPopup::SetChestPopup(const std::string& _name, const std::string& _price, int _type,
                               Engine::Color _color) {
    if (nameText) {
        nameText->text = _name;
        nameText->color = _color;
    }
    if (priceText) priceText->text = _price;
    SetInfoUI(_type);
    type = _type;
    // The backdrop is reserved for type 3, the highest of the three chests.
    if (epicBackImage) epicBackImage->SetActive(_type == 3);
    if (chestIconImage) chestIconImage->sprite = RewardBox::BoxSprite(_type);
}

void ChestPopup::SetInfoUI(int _type) {
    // Types count from 1 and the list from 0: type 2 shows infoList[1] and hides the others. A
    // type outside the list hides them all.
    for (size_t i = 0; i < infoList.size(); ++i)
        if (infoList[i]) infoList[i]->SetActive(_type == static_cast<int>(i) + 1);
}

void ChestPopup::OnClickBuy() {
    Engine::Ref<ChestPopup> self(this);
    if (uIBuyPopup)
        uIBuyPopup->Show(
            [self] {
                if (self) self->OnClickBuyOK();
            },
            true);
}

void ChestPopup::OnClickBuyOK() {
    // The label must hold plain digits, because atoi stops at the first other character: "250"
    // gives 250, while a text that does not start with a number gives 0.
    const int price = priceText ? std::atoi(priceText->text.c_str()) : 0;
    PlayerData& p = *PlayerData::Instance();
    // Having exactly the price is enough.
    if (p.GetJewelry() >= price) {
        // The waiting popup goes up before the purchase starts, and this popup closes without
        // waiting for the outcome.
        AccountScreens::Of(world()).ShowWaitingPopup(true);
        p.BuyChestBox(type);
        Hide(false);
        return;
    }
    // The chest popup stays open behind this box, so the player returns to it.
    if (uIJewelryNotEnoughPopup) uIJewelryNotEnoughPopup->Show(true);
}

}  // namespace Vantor::UI
