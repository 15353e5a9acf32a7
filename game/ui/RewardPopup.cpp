/*
 * Shows granted rewards in a box, either a single one or a list stepped through by the confirm
 * button. Setup stores the list, and UpdateItem draws the entry at `drawCount` and moves the count
 * on, so `drawCount` is the index of the next entry and not of the one on screen. Once the count
 * reaches the list's size, a confirm hides the box, which also resets the count, the list and the
 * amount.
 */
#include "game/ui/RewardPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MatchCatalog.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

RewardPopup* RewardPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "RewardPopup", parent);
    auto* box = root->AddComponent<RewardPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    box->animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::GameObject* picture = Engine::CreateUiObject(world, "Item", panel);
    auto* rt = picture->GetComponent<Engine::RectTransform>();
    rt->SetSizeDelta({300, 300});
    rt->SetAnchoredPosition({0, 110});
    box->itemImage = picture->AddComponent<Engine::Image>();
    box->itemImage->raycastTarget = false;
    box->amountText = MessageBoxLayout::Label(world, panel, "Amount", {0, -90}, {600, 90}, 56);
    Engine::Ref<RewardPopup> self(box);
    MessageBoxLayout::Button(world, panel, "Yes", 0, "CONFIRM", [self] {
        if (self) self->OnConfirmButtonClick();
    });
    root->SetActive(false);
    return box;
}

std::string RewardPopup::SpriteOf(const std::string& itemClass) const {
    // An index past the end of `currencySprites` gives an empty picture name instead of reading
    // outside the vector.
    auto at = [&](size_t i) { return i < currencySprites.size() ? currencySprites[i] : ""; };
    if (itemClass == CoinClass) return at(0);
    if (itemClass == JewelClass) return at(1);
    return MatchCatalog::Of(world()).GetCatalogCustomData(itemClass, "imagename");
}

void RewardPopup::ShowAmount(const std::string& amount) {
    if (amountText) amountText->text = "X " + amount;
}

// The list and `drawCount` stay as they are, so with no list set the next confirm closes the box.
void RewardPopup::Setup(const std::string& itemClass, const std::string& amount) {
    if (itemImage) itemImage->sprite = SpriteOf(itemClass);
    ShowAmount(amount);
    if (!IsDisplayed()) UIPopup::Show(true);
}

void RewardPopup::Setup(ItemList itemList, const std::string& amount) {
    rewardItemList = std::move(itemList);
    // Must come before UpdateItem, which fills in an item's own amount just when the text is
    // empty.
    ShowAmount(amount);
    UpdateItem();
}

void RewardPopup::Setup(ItemList itemList) {
    rewardItemList = std::move(itemList);
    UpdateItem();
}

// With three entries, the first call draws entry 0 and leaves the count at 1. Two confirms draw
// entries 1 and 2, and a third finds 3 < 3 false and closes.
void RewardPopup::UpdateItem() {
    if (!rewardItemList) return;
    // An entry without a class would hold the box on the item before it for good.
    while (static_cast<size_t>(drawCount) < rewardItemList->size() &&
           (*rewardItemList)[static_cast<size_t>(drawCount)].ItemClass.empty())
        ++drawCount;
    // An empty list ends here, before the box is opened.
    if (static_cast<size_t>(drawCount) >= rewardItemList->size()) return;
    const Item& item = (*rewardItemList)[static_cast<size_t>(drawCount)];
    const bool catalogItem = item.ItemClass != CoinClass && item.ItemClass != JewelClass;
    if (itemImage) itemImage->sprite = SpriteOf(catalogItem ? item.ItemId : item.ItemClass);
    // Every later item keeps the first one's amount.
    if (amountText && amountText->text.empty())
        amountText->text =
            item.UsesIncrementedBy ? "X " + std::to_string(*item.UsesIncrementedBy) : "";
    ++drawCount;
    if (!IsDisplayed()) UIPopup::Show(true);
}

void RewardPopup::OnConfirmButtonClick() {
    const int frame = world().time.frameCount;
    if (!IsDisplayed() || frame == answeredFrame_) return;
    answeredFrame_ = frame;
    if (rewardItemList && !rewardItemList->empty() &&
        static_cast<size_t>(drawCount) < rewardItemList->size()) {
        UpdateItem();
        return;
    }
    Hide(false);
}

void RewardPopup::Close() {
    drawCount = 0;
    // The vector is shared, so the caller sees it emptied too.
    if (rewardItemList) rewardItemList->clear();
}

void RewardPopup::Hide(bool bAnimation) {
    Close();
    // The cleared text lets the next list show its first item's amount.
    if (amountText) amountText->text.clear();
    UIPopup::Hide(bAnimation);
}

}  // namespace Vantor::UI
