/*
 * Builds the bag tab from code and keeps its list and item popups in step with what the player
 * holds. Build makes a scrolling list with hidden cell templates, ties the scroller and the bag to
 * each other and registers the bag under the id that Find looks up. Enabling the tab, a regular
 * timer and a language change all end in UpdateTick, which reloads the list once Start has run. A
 * chosen item is kept in selectitemInstance, its catalogue entry picks the popup, and the popup's
 * callbacks come back here to refresh the list.
 */
#include "game/shop/UIMyBag.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/CellViewEnd.h"
#include "game/shop/CellViewRow.h"
#include "game/shop/CellViewTitle.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/DriverLevelUp.h"
#include "game/shop/MegaDealCard.h"
#include "game/shop/ShopEnhancedScroller.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/InterfaceManager.h"

using Engine::GameObject;
using Engine::Vector2;
using ECategory = ItemDefine::ECategory;

namespace Vantor::UI {

namespace {

using L = ShopLayout;

constexpr float kListWidth = 1040;
// Four places of 250 make 1000, which fits the list's width of 1040.
constexpr float kPlaceWidth = 250;
constexpr float kRowHeight = 310;
constexpr float kTitleHeight = 110;
constexpr float kEndHeight = 30;
constexpr Engine::Color kUpgrade{0x2D / 255.f, 0xB8 / 255.f, 0x4C / 255.f, 1};

GameObject* Cell(Engine::World& w, const char* name, GameObject* holder, float height) {
    return L::Object(w, name, holder, {0, 0}, {kListWidth, height});
}

// A small pill with a white word.
GameObject* Mark(Engine::World& w, const char* name, GameObject* parent, Vector2 at, Vector2 size,
                 const std::string& sprite, const std::string& word) {
    GameObject* g = L::Object(w, name, parent, at, size);
    g->AddComponent<Engine::Image>()->sprite = sprite;
    // An empty word makes a bare dot without a text child, as for the badge.
    if (!word.empty())
        L::Label(w, "Text", g, {0, 0}, size, 26, Engine::Color::white())->text = word;
    return g;
}

// One item place of a row: the normal look (name, picture, count, upgrade bar) and the
// unlimited look (a large picture), with the marks over both.
void Place(Engine::World& w, GameObject* row, int index) {
    // Centres the four places on the row: indices 0 to 3 land at -375, -125, 125 and 375.
    const float x = (static_cast<float>(index) - 1.5f) * kPlaceWidth;
    GameObject* place = L::Object(w, ("Place" + std::to_string(index)).c_str(), row, {x, 0},
                                  {kPlaceWidth - 14, kRowHeight - 20});
    const Vector2 size{kPlaceWidth - 14, kRowHeight - 20};
    Engine::Image* bg = L::Picture(w, "Background", place, {0, 0}, size, "panel_card");
    bg->preserveAspect = false;
    bg->gameObject().AddComponent<Engine::Button>();

    GameObject* init = L::Fill(w, "Init", place);
    // Clear of the new-item badge in the top right corner; a long name is set smaller.
    Engine::Text* name = L::Label(w, "Name", init, {0, 112}, {166, 44}, 28);
    name->fontStyle = Engine::Text::FontStyle::Bold;
    L::Picture(w, "Icon", init, {0, 15}, {150, 150}, "");
    L::Label(w, "Count", init, {0, -80}, {220, 40}, 30);
    GameObject* upgrade = L::Object(w, "Upgrade", init, {10, -118}, {190, 26});
    L::Picture(w, "Back", upgrade, {0, 0}, {190, 26}, "panel_dark")->preserveAspect = false;
    Engine::Image* fill = L::Picture(w, "Fill", upgrade, {0, 0}, {186, 22}, "btn_confirm");
    fill->preserveAspect = false;
    // A filled image shows progress through its fill amount, so the bar's size stays fixed; it is
    // 4 smaller each way than its back, leaving a rim of 2.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    Engine::Text* level = L::Label(w, "Level", upgrade, {-112, 0}, {40, 40}, 30, kUpgrade);
    level->fontStyle = Engine::Text::FontStyle::Bold;
    Mark(w, "UpgradeEnable", init, {84, -40}, {60, 44}, "btn_confirm", "UP");

    GameObject* unlimit = L::Fill(w, "Unlimit", place);
    L::Picture(w, "Icon", unlimit, {0, 20}, {190, 190}, "");

    Engine::Image* empty = L::Picture(w, "Empty", place, {0, 0}, size, "panel_dark");
    empty->preserveAspect = false;
    empty->SetAlpha(0.18f);
    Mark(w, "Use", place, {-72, -40}, {80, 40}, "btn_primary", "USE");
    Mark(w, "Unlimited", place, {0, -110}, {180, 44}, "btn_warning", "UNLIMITED");
    Mark(w, "Badge", place, {100, 128}, {34, 34}, "btn_danger", "");
    // Both time labels lie exactly where the count does, so no more than one of the three can be
    // readable at a time.
    L::Label(w, "TimeDay", place, {0, -80}, {220, 40}, 30);
    L::Label(w, "TimeHourMin", place, {0, -80}, {220, 40}, 30);
}

// The id becomes both the object name and the identifier, which keeps rows of different kinds
// apart although they share one layout.
CellViewRow* RowTemplate(Engine::World& w, GameObject* holder, const char* id) {
    GameObject* row = Cell(w, id, holder, kRowHeight);
    for (int i = 0; i < 4; ++i) Place(w, row, i);
    auto* cell = row->AddComponent<CellViewRow>();
    cell->cellIdentifier = id;
    return cell;
}

CellViewTitle* TitleTemplate(Engine::World& w, GameObject* holder) {
    GameObject* g = Cell(w, "Title", holder, kTitleHeight);
    // Both strips take the same spot and size, so they are alternatives for one header and not two
    // lines.
    for (const char* part : {"Title", "UnlimitedPack"}) {
        GameObject* strip = L::Object(w, part, g, {0, -10}, {kListWidth - 20, 90});
        strip->AddComponent<Engine::Image>()->sprite = "panel_dark";
        Engine::Text* text = L::Label(w, "Text", strip, {0, 0}, {kListWidth - 60, 90}, 48,
                                      Engine::Color::white());
        text->fontStyle = Engine::Text::FontStyle::Bold;
    }
    auto* cell = g->AddComponent<CellViewTitle>();
    cell->cellIdentifier = "Title";
    return cell;
}

}  // namespace

UIMyBag* UIMyBag::Build(Engine::World& world, GameObject* parent) {
    GameObject* root = L::Fill(world, "MyBag", parent);
    auto* bag = root->AddComponent<UIMyBag>();
    // The id has to be in place before the bag is registered at the end, and it must match the one
    // Find asks for.
    bag->id = "bag";

    // The list over the whole tab.
    GameObject* view = L::Fill(world, "List", root);
    view->AddComponent<Engine::Image>()->color = {1, 1, 1, 0};
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = Engine::CreateUiObject(world, "Content", view);
    scroll->content = content->GetComponent<Engine::RectTransform>();
    auto* list = view->AddComponent<Engine::RecycledList>();
    // The settings button hangs below the top bar's right end: the first header starts under it.
    list->paddingStart = 140;
    list->paddingEnd = 40;
    GameObject* templates = Engine::CreateUiObject(world, "Templates", root);
    // The holder is inactive, so the templates under it do not appear on the screen themselves.
    templates->SetActive(false);

    auto* scroller = root->AddComponent<ShopEnhancedScroller>();
    scroller->scroller = list;
    // The link runs both ways: the scroller knows the bag, and the bag reloads and searches
    // through the scroller.
    scroller->uIMyBag = bag;
    scroller->titleCellViewPrefab = TitleTemplate(world, templates);
    scroller->rowAvatarCellViewPrefab = RowTemplate(world, templates, "RowAvatar");
    scroller->rowBallCellViewPrefab = RowTemplate(world, templates, "RowBall");
    scroller->rowDriverCellViewPrefab = RowTemplate(world, templates, "RowDriver");
    scroller->rowGolfTeeCellViewPrefab = RowTemplate(world, templates, "RowGolfTee");
    scroller->rowTimeCellViewPrefab = RowTemplate(world, templates, "RowTime");
    scroller->endCellViewPrefab =
        Cell(world, "End", templates, kEndHeight)->AddComponent<CellViewEnd>();
    scroller->endCellViewPrefab->cellIdentifier = "End";
    bag->bagScroller = scroller;

    // One item popup serves every category; the driver's upgrade opens the level-up popup.
    auto* popup = CommonPopup::Build<CommonPopup>(world, parent, "BagItemPopup");
    bag->driverPopup = popup;
    bag->ballPopup = popup;
    bag->defaultballPopup = popup;
    bag->avatarPopup = popup;
    bag->golfteePopup = popup;
    bag->driverlevelupPopup = CommonPopup::Build<DriverLevelUp>(world, parent, "BagDriverLevelUp");
    // Without an interface manager the bag is still built and returned, but Find gives null.
    if (auto* im = InterfaceManager::InstanceOrNull()) im->RegisterUI(bag);
    return bag;
}

UIMyBag* UIMyBag::Find() {
    auto* im = InterfaceManager::InstanceOrNull();
    return im ? im->GetUIComponent<UIMyBag>("bag") : nullptr;
}

void UIMyBag::OnEnable() {
    // On the first activation Start has not run yet, so the list is not loaded here; Start does
    // it.
    UpdateTick();
}

void UIMyBag::Start() {
    isInit = true;
    UpdateTick();
}

void UIMyBag::UpdateScreen(bool value) {
    if (value) UpdateTick();
}

void UIMyBag::Update() {
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    // The timer restarts from zero and drops the excess, so ticks are at least tickTime apart and
    // missed ones are not made up.
    elapseTime = 0;
    UpdateTick();
}

void UIMyBag::UpdateTick() {
    world().log.Info(std::string("MyBag Tick ") + (isInit ? "True" : "False"));
    // Until Start has run the list is left alone, but the subscription card is still refreshed.
    if (isInit && bagScroller) bagScroller->LoadData();
    if (subscribeCard) subscribeCard->UpdateBuyButton();
}

void UIMyBag::OnChangedLanguage() {
    // The titles are told first, then the list is reloaded; titles that no longer exist are
    // skipped.
    for (auto& title : onChanged)
        if (title) title->OnChanged();
    UpdateTick();
}

// Adds a title once, however often it joins. References to destroyed titles are dropped on the
// way, so the list does not keep growing as cells come and go.
void UIMyBag::JoinChanged(CellViewTitle* title) {
    if (!title) return;
    for (const auto& t : onChanged)
        if (t.Get() == title) return;
    std::erase_if(onChanged, [](const Engine::Ref<CellViewTitle>& t) { return !t; });
    onChanged.emplace_back(title);
}

void UIMyBag::OnClickSelectItem(const std::optional<Services::ItemInstance>& item) {
    // An empty item is stored too: it clears the selection, and OnSelectButtonClick then does
    // nothing.
    selectitemInstance = item;
    if (!item) return;
    OnSelectButtonClick();
    PlayerData::Instance()->UpdateBadge();
}

void UIMyBag::OnSelectButtonClick() {
    if (!selectitemInstance) return;
    PlayerData* player = PlayerData::Instance();
    // The held item gives only the id here; its category and the popup's content come from the
    // catalogue. An item the catalogue lacks opens nothing.
    const Services::CatalogItem* item = player->GetCatalog(selectitemInstance->itemId);
    if (!item) return;
    CommonPopup* popup = nullptr;
    switch (InventoryArchive::GetItemCategory(item->itemClass)) {
        case ECategory::avatar:
            popup = avatarPopup.Get();
            break;
        case ECategory::ball:
            // The default ball has a popup field of its own, though Build points it at the same
            // popup as the others.
            popup = item->itemId == player->GetDefaultBall() ? defaultballPopup.Get()
                                                             : ballPopup.Get();
            break;
        case ECategory::golftee:
            popup = golfteePopup.Get();
            break;
        case ECategory::driver:
            popup = driverPopup.Get();
            break;
        default:
            return;
    }
    if (!popup) return;
    // The popup may answer after the bag is gone, so its callbacks test this reference first.
    Engine::Ref<UIMyBag> self(this);
    std::function<void(bool)> upgrade;
    if (popup == driverPopup.Get())
        upgrade = [self](bool load) {
            if (self) self->OnClickDriverLevelUpComplete(load);
        };
    popup->Show(
        item, item, "", nullptr,
        [self](bool load) {
            if (self) self->OnClickComplete(load);
        },
        std::move(upgrade));
}

void UIMyBag::OnClickComplete(bool bLoad) {
    // True reloads the whole list; false refreshes only the selection in the cells already there.
    if (bLoad)
        UpdateTick();
    else if (bagScroller)
        bagScroller->UpdateCellViewSelected();
}

// Opens the level-up popup for the selected item if the catalogue has it, then refreshes the bag
// as after any other popup answer. That popup gets no callbacks, so closing it does not report
// back here.
void UIMyBag::OnClickDriverLevelUpComplete(bool bLoad) {
    if (driverlevelupPopup && selectitemInstance)
        if (const auto* item = PlayerData::Instance()->GetCatalog(selectitemInstance->itemId))
            driverlevelupPopup->Show(item, item, "", nullptr, nullptr, nullptr);
    OnClickComplete(bLoad);
}

// The strings are the section titles searched for in the list, so they must match the scroller's
// own titles exactly. False means there is no list, no such section or a category without one.
bool UIMyBag::ShowCategory(ECategory category) {
    if (!bagScroller) return false;
    switch (category) {
        case ECategory::driver:
            return bagScroller->GotoIndex("DRIVERS");
        case ECategory::ball:
            return bagScroller->GotoIndex("BALLS");
        case ECategory::avatar:
            return bagScroller->GotoIndex("CADDIES");
        case ECategory::golftee:
            return bagScroller->GotoIndex("GOLF TEE");
        default:
            return false;
    }
}

bool UIMyBag::SelectItem(const std::string& itemId) {
    const Services::ItemInstance* held = InventoryArchive::Instance()->GetItem(itemId);
    if (!held) return false;
    // The result is ignored: the item is selected even when its section cannot be scrolled to.
    // True from this method means that the item is held, not that a popup opened.
    ShowCategory(InventoryArchive::GetItemCategory(held->itemClass));
    OnClickSelectItem(*held);
    return true;
}

}  // namespace Vantor::UI
