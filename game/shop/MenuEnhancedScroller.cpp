/*
 * Feeds a horizontal recycled list with mode cards and passes a tapped card on to its owner.
 * LoadData copies the player's menu rows for the current viewType into _data, and the list then
 * asks this object, as its delegate, for the number, width and content of the cells. Each cell
 * handed out gets a callback that leads through CellViewSelected to onRunMode. Build assembles the
 * list together with the hidden card that the cells are copied from.
 */
#include "game/shop/MenuEnhancedScroller.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"

namespace Vantor::UI {

// An owner may call LoadData itself before Start; the flag then keeps Start from loading the same
// rows a second time.
void MenuEnhancedScroller::Start() {
    if (!loaded_) LoadData();
}

void MenuEnhancedScroller::LoadData() {
    loaded_ = true;
    Engine::RecycledList* list = scroller.Get();
    if (!list) return;
    // The delegate has to be in place before ReloadData, since the list gets its cell count and
    // cells from it.
    list->SetDelegate(this);
    // A reload keeps the view near where it was: one row before the first shown.
    int returnTo = 0;
    if (!_data.empty()) {
        // The position must be read before the rows are replaced. With row 5 first in view the
        // list returns to 4; with row 0 the max keeps it at 0. On a first load _data is empty and
        // the list starts at 0.
        returnTo = std::max(list->StartDataIndex() - 1, 0);
        _data.clear();
    }
    PlayerData* player = PlayerData::Instance();
    const std::vector<PlayerData::MenuUIData>* rows = nullptr;
    if (viewType == eViewType::pro) rows = &player->proMenuUIDatas;
    if (viewType == eViewType::champion) rows = &player->championMenuUIDatas;
    // The rows are copied, so later changes to the player's data show up here after another
    // LoadData. A viewType with no rows of its own leaves the menu empty.
    if (rows)
        for (const auto& r : *rows) _data.push_back({r.name, r.runMode, r.image});
    list->ReloadData();
    list->JumpToDataIndex(returnTo);
}

int MenuEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

// The list runs sideways, so the size asked for is the width. Every card has the width of the
// template, whatever its index, and without a template it is 0.
float MenuEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int) {
    auto* rt = cellViewPrefab ? cellViewPrefab->GetComponent<Engine::RectTransform>() : nullptr;
    return rt ? rt->width() : 0.f;
}

// Takes a cell from the list and fills it for one row. The cast relies on the template being a
// MenuCellView, and dataIndex has to be below the count given by GetNumberOfCells. The callback is
// assigned on every call, while SetData wires the cell's button just once.
Engine::ListCellView* MenuEnhancedScroller::GetCellView(Engine::RecycledList& list, int dataIndex,
                                                        int) {
    if (!cellViewPrefab) return nullptr;
    auto* cell = static_cast<MenuCellView*>(list.GetCellView(*cellViewPrefab));
    const MenuData& data = _data[static_cast<size_t>(dataIndex)];
    cell->gameObject().name = "[Menu] " + data.title;
    Engine::Ref<MenuEnhancedScroller> self(this);
    cell->selected = [self](MenuCellView&, const MenuData& d) {
        if (self) self->CellViewSelected(d);
    };
    cell->SetData(data);
    return cell;
}

void MenuEnhancedScroller::CellViewSelected(const MenuData& data) {
    world().log.Info("MenuData " + data.title + " " + data.runMode);
    if (onRunMode) onRunMode(data);
}

MenuEnhancedScroller* MenuEnhancedScroller::Build(Engine::World& world, Engine::GameObject* parent,
                                                  Engine::Vector2 at, Engine::Vector2 size,
                                                  Engine::Vector2 cellSize) {
    Engine::GameObject* view = Engine::CreateUiObject(world, "ModeMenu", parent);
    auto* rt = view->GetComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    view->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->vertical = false;
    Engine::GameObject* content = Engine::CreateUiObject(world, "Content", view);
    scroll->content = content->GetComponent<Engine::RectTransform>();
    auto* list = view->AddComponent<Engine::RecycledList>();
    list->scrollDirection = Engine::RecycledList::Direction::Horizontal;
    list->spacing = 20;
    Engine::GameObject* templates = Engine::CreateUiObject(world, "Templates", view);
    // The template card is itself active and is hidden through this inactive parent, so its own
    // flag need not change when it is copied.
    templates->SetActive(false);

    // A card: its picture behind its title, the whole card its button.
    Engine::GameObject* cell = Engine::CreateUiObject(world, "MenuCell", templates);
    cell->GetComponent<Engine::RectTransform>()->SetSizeDelta(cellSize);
    cell->AddComponent<Engine::Image>()->sprite = "panel_card";
    cell->AddComponent<Engine::Button>();
    auto* cellView = cell->AddComponent<MenuCellView>();
    // The object names "Center" and "Title" matter: MenuCellView::SetData uses them to find a
    // copied cell's own picture and label in place of the template's.
    Engine::GameObject* picture = Engine::CreateUiObject(world, "Center", cell);
    auto* pictureRt = picture->GetComponent<Engine::RectTransform>();
    pictureRt->SetAnchors({0, 0}, {1, 1});
    pictureRt->SetOffsetMin({12, 12});
    pictureRt->SetOffsetMax({-12, -12});
    cellView->centerImage = picture->AddComponent<Engine::Image>();
    // Picture and title cover the card, so both let touches through to the button on the card
    // itself.
    cellView->centerImage->raycastTarget = false;
    Engine::GameObject* title = Engine::CreateUiObject(world, "Title", cell);
    auto* titleRt = title->GetComponent<Engine::RectTransform>();
    titleRt->SetAnchors({0, 0}, {1, 1});
    titleRt->SetOffsetMin({0, 0});
    titleRt->SetOffsetMax({0, 0});
    auto* text = title->AddComponent<Engine::Text>();
    text->fontSize = 40;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = Engine::Color::white();
    text->raycastTarget = false;
    cellView->titleText = text;

    // The menu starts as viewType pro. An owner that wants the champion rows sets viewType before
    // Start runs, or calls LoadData after changing it.
    auto* menu = view->AddComponent<MenuEnhancedScroller>();
    menu->scroller = list;
    menu->cellViewPrefab = cellView;
    return menu;
}

}  // namespace Vantor::UI
