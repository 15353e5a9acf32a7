/*
 * Builds a row of card places, fills them from the left and reveals them in the same order. Two
 * counters carry the state: cellIndex is the number of filled places and drawCellCount the number
 * already revealed, so drawCellCount never passes cellIndex. SetCellView prepares a card at zero
 * scale, SetActive brings the next one to full size, and SetDiable puts both counters back to 0 so
 * the row can be filled again.
 */
#include "game/shop/CardCellView.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/ItemDefine.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/LanguageManager.h"

using Vantor::UI::EItemType;

namespace {

ItemDefine::ECategory CategoryOf(EItemType type) {
    switch (type) {
        case EItemType::Coin:
        case EItemType::Jewelry:
            return ItemDefine::ECategory::currency;
        case EItemType::Ball:
            return ItemDefine::ECategory::ball;
        case EItemType::Driver:
            return ItemDefine::ECategory::driver;
        case EItemType::None:
            break;
    }
    return ItemDefine::ECategory::none;
}

// The animators are optional: Create leaves them unset, so a row made there reveals its cards by
// scale alone.
void Enable(Engine::Ref<Engine::Animator>& a, bool on) {
    if (a) a->SetEnabled(on);
}

}  // namespace

CardCellView* CardCellView::Create(Engine::World& world, Engine::GameObject* parent, float y,
                                   int places) {
    using L = ShopLayout;
    Engine::GameObject* row = L::Object(world, "Row", parent, {0, y}, {960, 380});
    auto* view = row->AddComponent<CardCellView>();
    for (int i = 0; i < places; ++i) {
        CardInfo info;
        Engine::GameObject* card = L::Object(world, "Card", row, {0, 0}, {260, 360});
        card->AddComponent<Engine::Image>()->sprite = "card_front";
        const char* names[] = {"Item", "Ball", "Currency"};
        // The order of the names is the order itemImageIndex relies on: 0 item, 1 ball, 2
        // currency. The names array must stay as long as itemImage.
        for (size_t k = 0; k < info.itemImage.size(); ++k)
            info.itemImage[k] = L::Picture(world, names[k], card, {0, 40}, {200, 200}, "");
        info.textItemTitle = L::Label(world, "Title", card, {0, -125}, {240, 80}, 32);
        info.textItemTitle->fontStyle = Engine::Text::FontStyle::Bold;
        card->SetActive(false);
        info.cardCanvas = card;
        view->arrCardInfo.push_back(info);
    }
    return view;
}

const char* CardCellView::GetTitleName(EItemType type) {
    switch (type) {
        case EItemType::Coin:
            return "COIN";
        case EItemType::Jewelry:
            return "JEWEL";
        case EItemType::Ball:
            return "BALL";
        case EItemType::Driver:
            return "DRIVER";
        case EItemType::None:
            break;
    }
    return "ERROR";
}

void CardCellView::SetCellView(const CardAtributte& card) {
    if (cellIndex < 0 || cellIndex >= CellSize()) return;  // a row holds no more
    CardInfo& place = arrCardInfo[static_cast<size_t>(cellIndex)];
    if (place.textItemTitle) {
        // Without a language manager the name is shown as the card carries it.
        if (auto* lm = LanguageManager::InstanceOrNull())
            lm->SetControlItemDisplayName(place.textItemTitle.Get(), card.displayName,
                                          CategoryOf(card.type));
        else
            place.textItemTitle->text = card.displayName;
        place.textItemTitle->color = ShopLayout::NameOnCard(card.gradeColor);
    }
    // Drivers and cards of type None use picture 0.
    itemImageIndex = card.type == EItemType::Coin || card.type == EItemType::Jewelry ? 2
                     : card.type == EItemType::Ball                                  ? 1
                                                                                     : 0;
    // Switches on the one picture that fits and the others off, since the place may still show a
    // different kind from an earlier fill.
    for (size_t k = 0; k < place.itemImage.size(); ++k)
        if (auto& image = place.itemImage[k]) {
            image->gameObject().SetActive(static_cast<int>(k) == itemImageIndex);
            if (static_cast<int>(k) == itemImageIndex) image->sprite = card.itemImage;
        }
    place.cardCanvas->SetActive(true);
    place.cardCanvas->transform().SetLocalScale({0, 0, 0});  // shown at its reveal
    place.revealed = false;
    Enable(place.glowAnim, false);
    Enable(place.glitterAnim, false);
    ++cellIndex;
    // One more filled place shifts the centre, so the earlier cards move too.
    LayOut();
}

bool CardCellView::SetActive() {
    // Also keeps the index below within the filled places.
    if (drawCellCount >= cellIndex) return false;
    CardInfo& place = arrCardInfo[static_cast<size_t>(drawCellCount++)];
    place.cardCanvas->transform().SetLocalScale({1, 1, 1});
    place.revealed = true;
    if (place.cardAnim) place.cardAnim->SetBool("isShow", true);
    Enable(place.glowAnim, true);
    Enable(place.glitterAnim, true);
    return true;
}

void CardCellView::SetDiable() {
    // Only the filled places need clearing; the ones after them have stayed inactive since Create
    // or the last clearing.
    for (int i = cellIndex - 1; i >= 0; --i) {
        CardInfo& place = arrCardInfo[static_cast<size_t>(i)];
        if (auto& image = place.itemImage[static_cast<size_t>(itemImageIndex)])
            image->gameObject().SetActive(false);
        place.cardCanvas->SetActive(false);
        place.revealed = false;
    }
    cellIndex = 0;
    drawCellCount = 0;
}

void CardCellView::LayOut() {
    // With a spacing of 300, three cards stand at -300, 0 and 300, and two at -150 and 150.
    const float first = -placeSpacing * static_cast<float>(cellIndex - 1) / 2;
    for (int i = 0; i < cellIndex; ++i)
        arrCardInfo[static_cast<size_t>(i)]
            .cardCanvas->GetComponent<Engine::RectTransform>()
            ->SetAnchoredPosition({first + placeSpacing * static_cast<float>(i), 0});
}
