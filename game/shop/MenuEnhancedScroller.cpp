#include "game/shop/MenuEnhancedScroller.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/account/PlayerData.h"

namespace Vantor::UI {

void MenuEnhancedScroller::Start() {
    if (!loaded_) LoadData();
}

void MenuEnhancedScroller::LoadData() {
    loaded_ = true;
    Engine::RecycledList* list = scroller.Get();
    if (!list) return;
    list->SetDelegate(this);
    // A reload keeps the view near where it was: one row before the first shown.
    int returnTo = 0;
    if (!_data.empty()) {
        returnTo = std::max(list->StartDataIndex() - 1, 0);
        _data.clear();
    }
    PlayerData* player = PlayerData::Instance();
    const std::vector<PlayerData::MenuUIData>* rows = nullptr;
    if (viewType == eViewType::pro) rows = &player->proMenuUIDatas;
    if (viewType == eViewType::champion) rows = &player->championMenuUIDatas;
    if (rows)
        for (const auto& r : *rows) _data.push_back({r.name, r.runMode, r.image});
    list->ReloadData();
    list->JumpToDataIndex(returnTo);
}

int MenuEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

float MenuEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int) {
    auto* rt = cellViewPrefab ? cellViewPrefab->GetComponent<Engine::RectTransform>() : nullptr;
    return rt ? rt->width() : 0.f;
}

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
}

}  // namespace Vantor::UI
