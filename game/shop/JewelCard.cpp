/*
 * Builds the store card of one jewel pack and picks its pictures when it is shown. Build lays out
 * an inactive root with a single slot, its texts, icons and buy button, and stores them in the
 * fields that MegaDealCard's code works on. Show runs the base class's Show first, then finds the
 * catalog item through the card's one key and pairs the picture names in its custom data with the
 * icons by position.
 */
#include "game/shop/JewelCard.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/shop/PackContent.h"
#include "game/shop/ShopLayout.h"

namespace {

constexpr float kWidth = 300, kHeight = 350;

}  // namespace

JewelCard* JewelCard::Build(Engine::World& world, Engine::GameObject* parent, Engine::Vector2 at,
                            const std::string& key, size_t pictures) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "JewelCard", parent, at, {kWidth, kHeight});
    root->AddComponent<Engine::Image>()->sprite = "panel_card";
    root->SetActive(false);  // wired first, then shown
    auto* card = root->AddComponent<JewelCard>();
    card->buyKeyGoogle = key;
    card->listKeys = {key};
    Engine::GameObject* slot = L::Object(world, "Slot0", root, {0, 30}, {kWidth - 20, 280});
    card->listCards.emplace_back(slot);
    card->textTitles.emplace_back(L::Label(world, "Name", slot, {0, 110}, {kWidth - 30, 40}, 28));
    // The pictures overlap (a pile and its shine); each shows once its sprite is found.
    for (size_t i = 0; i < pictures; ++i) {
        Engine::Image* icon =
            L::Picture(world, ("Icon" + std::to_string(i)).c_str(), slot, {0, 10}, {170, 170}, "");
        icon->gameObject().SetActive(false);
        card->imageIcons.emplace_back(icon);
    }
    Engine::Text* count = L::Label(world, "Count", slot, {0, -100}, {kWidth - 30, 50}, 40,
                                   ShopLayout::Gem);
    count->fontStyle = Engine::Text::FontStyle::Bold;
    card->textCounts.emplace_back(count);
    // The tap handler tests this reference before using it, so a tap that arrives with the card
    // gone does nothing.
    Engine::Ref<MegaDealCard> self(card);
    Engine::Text* price = nullptr;
    card->buttonBuy = L::Button(
        world, "Buy", root, {0, -kHeight / 2 + 45}, {240, 80}, "btn_confirm",
        [self] {
            if (self) self->OnClickBuy();
        },
        "", &price);
    price->fontSize = 34;
    card->textPrice = price;
    return card;
}

void JewelCard::Show() {
    MegaDealCard::Show();
    // The picture lookup below serves one slot with one key; with none or several, the card keeps
    // what the base Show set.
    if (listKeys.size() != 1) return;
    const Services::CatalogItem* item = PackContent::ItemOfKey(listKeys[0], true);
    if (!item) return;
    PlayerData* player = PlayerData::Instance();
    const std::string names =
        player->GetCatalogCustomData(item->itemId, "imagename").value_or("");
    // Leaving here also skips the plain gem at the end: it stands in for names that were given but
    // have no sprite.
    if (names.empty()) return;
    const std::vector<std::string> pieces = PackContent::Split(names, ',');
    bool any = false;
    // The shorter list sets the limit: with two icons, three names fill both and the third is
    // dropped, while a single name leaves the second icon untouched.
    for (size_t i = 0; i < pieces.size() && i < imageIcons.size(); ++i) {
        if (!imageIcons[i]) continue;
        const auto sprite = player->GetImageSprite(pieces[i]);
        if (sprite) imageIcons[i]->sprite = *sprite;
        // A name without a sprite hides its icon, so a picture from an earlier Show does not stay
        // up.
        imageIcons[i]->gameObject().SetActive(sprite.has_value());
        any = any || sprite.has_value();
    }
    // None of the pack's own pictures is packed: the plain gem.
    if (!any && !imageIcons.empty() && imageIcons[0]) {
        imageIcons[0]->sprite = "Jewelry";
        imageIcons[0]->gameObject().SetActive(true);
    }
}
