/*
 * Builds a shop card for one chest type and opens the shared chest popup from it. Build lays out
 * the card, stores type, colours and popup, then calls SetChestCard to apply the look that depends
 * on the type. A tap runs ShowChestPopup, which hands the card's displayed name and price to the
 * popup before showing it.
 */
#include "game/shop/ChestCard.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ChestPopup.h"
#include "game/shop/RewardBox.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopMessageBox.h"

ChestCard* ChestCard::Build(Engine::World& world, Engine::GameObject* parent, float x, float y,
                            int chestType, int price, Vantor::UI::ChestPopup* popup) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "ChestCard", parent, {x, y}, {300, 350});
    auto* card = root->AddComponent<ChestCard>();
    // The tap handler holds this reference instead of a raw pointer, so a tap after the card is
    // destroyed does nothing.
    Engine::Ref<ChestCard> self(card);
    Engine::GameObject* body =
        L::Button(world, "Content", root, {0, 0}, {300, 350}, "panel_card", [self] {
            if (self) self->ShowChestPopup();
        });
    static const char* const names[] = {"SILVERCHEST", "GOLDCHEST", "PLATINUMCHEST"};
    card->chestType = chestType;
    card->nameText = L::Label(world, "Name", body, {0, 148}, {280, 40}, 30);
    // Types count from 1 and wrap after three: 1 gives index 0 (silver), 3 gives 2 (platinum), 4
    // gives 0 again. The type must be at least 1, since 0 would give index -1.
    card->nameText->text = ShopMessageBox::Caption(names[(chestType - 1) % 3]);
    card->chestIconImage = L::Picture(world, "Chest", body, {0, 22}, {200, 200}, "");
    Engine::GameObject* gem = L::Object(world, "Jewelry", body, {0, -138}, {240, 60});
    L::Picture(world, "Icon", gem, {-80, 0}, {56, 56}, "Jewelry");
    card->priceText = L::Label(world, "Price", gem, {30, 0}, {160, 60}, 34);
    card->priceText->text = std::to_string(price);
    // Has to be filled before SetChestCard below, which picks the name's colour from it by
    // chestType - 1.
    card->fontColor = {ShopLayout::TextDark, ShopLayout::Gold, ShopLayout::Gem};
    card->chestPopup = popup;
    card->SetChestCard();
    return card;
}

void ChestCard::SetChestCard() {
    // A type outside 1 to the number of colours leaves the name's colour as it is.
    if (nameText && chestType >= 1 && static_cast<size_t>(chestType) <= fontColor.size())
        nameText->color = fontColor[static_cast<size_t>(chestType - 1)];
    if (chestIconImage) chestIconImage->sprite = RewardBox::BoxSprite(chestType);
}

void ChestCard::ShowChestPopup() {
    if (!chestPopup) return;
    const Engine::Color color = chestType >= 1 && static_cast<size_t>(chestType) <= fontColor.size()
                                    ? fontColor[static_cast<size_t>(chestType - 1)]
                                    : Engine::Color::white();
    // The price travels as the label's text, and the popup turns it back into a number when the
    // player buys.
    chestPopup->SetChestPopup(nameText ? nameText->text : "", priceText ? priceText->text : "",
                              chestType, color);
    chestPopup->Show(true);
}
