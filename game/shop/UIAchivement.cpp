/*
 * Builds the achievement popup and refills it on each opening. Build assembles the shared list
 * panel, one row template and the scroller component that ties the list, the template and the
 * count label together. Show then marks the achievements as seen and hands the manager's current
 * list to that scroller.
 */
#include "game/shop/UIAchivement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/account/AchievManager.h"
#include "game/account/SocialScreens.h"
#include "game/shop/AchievementCellView.h"
#include "game/shop/AchievementEnhancedScroller.h"
#include "game/shop/ShopWidgets.h"
#include "game/ui/MessageBoxLayout.h"

using Engine::GameObject;

namespace {

constexpr Engine::Vector2 kListSize{920, 1180};
constexpr float kRowHeight = 250;

AchievementCellView* RowTemplate(Engine::World& world, GameObject* holder) {
    GameObject* g = Engine::CreateUiObject(world, "AchievementRow", holder);
    // The card comes out 880 x 234, which is 40 narrower than the list and 16 lower than
    // kRowHeight.
    ShopWidgets::Place(g, {0, 0}, {kListSize.x - 40, kRowHeight - 16});
    g->AddComponent<Engine::Image>()->sprite = "panel_card";
    ShopWidgets::Label(world, g, "Name", "", {-120, 76}, {600, 56}, 42)->alignment =
        Engine::TextAnchor::MiddleLeft;
    // Room for a description of two lines between the name and the progress bar.
    ShopWidgets::Label(world, g, "Description", "", {-120, 6}, {600, 80}, 30)->alignment =
        Engine::TextAnchor::MiddleLeft;
    Engine::Image* bar =
        ShopWidgets::Picture(world, g, "Progress", "panel_dark", {-120, -60}, {600, 48});
    bar->color = {1, 1, 1, 0.35f};
    Engine::Image* fill =
        ShopWidgets::Picture(world, &bar->gameObject(), "Fill", "btn_confirm", {0, 0}, {600, 48});
    // A filled image can reveal part of itself from one side, so progress needs no change of the
    // bar's width.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    ShopWidgets::Label(world, &bar->gameObject(), "Text", "", {0, 0}, {600, 48}, 30)->color =
        Engine::Color::white();
    ShopWidgets::Picture(world, g, "RewardType", "Coin", {300, 50}, {90, 90});
    ShopWidgets::Label(world, g, "RewardAmount", "", {380, 50}, {110, 60}, 36);
    // The template's handler does nothing: a copied cell has to bind its own, as described at
    // ShopWidgets::Rebind. The button shares its rectangle with the "DONE" label below, so a row
    // should show only one of the two.
    ShopWidgets::Button(world, g, "Receive", "btn_confirm", "GET", {330, -60}, {220, 100}, [] {});
    ShopWidgets::Label(world, g, "Complete", "DONE", {330, -60}, {220, 100}, 40)->color =
        ShopWidgets::Gold;
    auto* cell = g->AddComponent<AchievementCellView>();
    cell->cellIdentifier = "AchievementRow";
    return cell;
}

}  // namespace

UIAchivement* UIAchivement::Build(Engine::World& world, GameObject* parent) {
    GameObject* root = Vantor::UI::MessageBoxLayout::Root(world, "Achievement", parent);
    auto* popup = root->AddComponent<UIAchivement>();
    GameObject* panel = Vantor::UI::MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::Ref<UIAchivement> self(popup);
    // ListPopup also resizes the panel to 1000 x 1500; the count label is placed afterwards, in
    // the gap between the title and the list.
    const auto parts =
        ShopWidgets::ListPopup(world, root, panel, "ACHIEVEMENTS", {0, -60}, kListSize, [self] {
            if (self) self->Hide(false);
        });
    Engine::Text* count = ShopWidgets::Label(world, panel, "Count", "", {0, 580}, {400, 60}, 40);
    Engine::RecycledList* list = parts.list;
    GameObject* templates = parts.templates;
    // The scroller sits on the root and is handed its list, template and label here, before the
    // popup can be shown.
    auto* scroller = root->AddComponent<AchievementEnhancedScroller>();
    scroller->scroller = list;
    scroller->rowAchievementViewPrefab = RowTemplate(world, templates);
    scroller->completeCountText = count;
    popup->scroller = scroller;
    root->SetActive(false);
    return popup;
}

void UIAchivement::Show(bool bPlayAnim) {
    UIPopup::Show(bPlayAnim);
    // Used without a null test, so the manager must exist before the popup is opened.
    AchievManager* manager = AchievManager::Instance();
    // The flag and the visible badge are separate and are cleared together; clearing the badge
    // alone would leave the flag claiming something new.
    manager->IsNewAchievement = false;
    SocialScreens::Of(world()).SetAchievementBadge(false);
    // Passed on every opening, so changes made to the list since the last one appear.
    if (scroller) scroller->OnUpdate(manager->achievInfoList);
}
