/*
 * Turns the held items into one flat vector of records, _data, and serves it to a recycled list as
 * its delegate. Loading writes a title, item rows and an end record for each section, then has the
 * list reload, which asks back here for the number, height and cell of the records by index. The
 * class of a record picks its cell template, while an item is remembered just by its position in
 * the inventory listing. A tap travels back from the cell, is resolved to an item through that
 * position and is handed to the bag screen.
 */
#include "game/shop/ShopEnhancedScroller.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/CellViewEnd.h"
#include "game/shop/CellViewRow.h"
#include "game/shop/CellViewTitle.h"
#include "game/shop/EndShopData.h"
#include "game/shop/ShopOffer.h"
#include "game/shop/TitleShopData.h"
#include "game/shop/UIMyBag.h"

using ECategory = ItemDefine::ECategory;
using Services::ItemInstance;
using Vantor::UI::ShopData;

namespace {

// The concrete class matters more than its contents: GetCellViewSize and GetCellView find the
// template by dynamic_cast. A category without a case of its own becomes an avatar row, which is
// also what those two methods fall back to.
std::shared_ptr<RowShopData> NewRow(ECategory category) {
    switch (category) {
        case ECategory::ball:
            return std::make_shared<BallRowShopData>();
        case ECategory::driver:
            return std::make_shared<DriverRowShopData>();
        case ECategory::golftee:
            return std::make_shared<GolfTeeRowShopData>();
        case ECategory::time:
            return std::make_shared<TimeRowShopData>();
        default:
            return std::make_shared<AvatarRowShopData>();
    }
}

// Reads the height from the template itself, so a resized template needs no change here. The
// fallback serves a template that is not set or has no RectTransform.
float Height(const Engine::Component* cell, float fallback) {
    if (!cell) return fallback;
    const auto* rt = cell->gameObject().GetComponent<Engine::RectTransform>();
    return rt ? rt->sizeDelta().y : fallback;
}

}  // namespace

void ShopEnhancedScroller::Start() {
    Attach();
}

// Called from Start and again from each full load, because GotoIndex or a load can come before
// Start. The comparison makes repeated calls harmless by setting the delegate just once.
void ShopEnhancedScroller::Attach() {
    if (scroller && scroller->delegate() != this) scroller->SetDelegate(this);
}

// The position counts within one particular listing, so the choice made here must match the count
// taken in LoadDataBag and the lookup in CellViewSelected. Mixing the listings would make the same
// number point at another item.
const ItemInstance* ShopEnhancedScroller::ItemAt(ECategory category, int position) const {
    InventoryArchive* archive = InventoryArchive::Instance();
    if (isMergeTimeBalls) return archive->GetAllTypeItemIndex(category, position);
    if (category == ECategory::time) return archive->GetAllTypeItemIndex(ECategory::time, position);
    return archive->GetItemIndex(category, position);
}

void ShopEnhancedScroller::LoadDataBag() {
    Attach();
    // Remembers whether this is a refill, since on the first load there is no earlier scroll
    // position to reset.
    const bool existed = loaded_;
    // Back to the list's start, its top room under the settings button included.
    if (existed && scroller) scroller->SetScrollPosition(0);
    _data.clear();
    loaded_ = true;
    // The order of these calls is the order of the sections on screen, and the titles double as
    // the keys that GotoIndex compares.
    LoadDataBag(ECategory::driver, "DRIVERS");
    LoadDataBag(ECategory::ball, "BALLS");
    LoadDataBag(ECategory::avatar, "CADDIES");
    LoadDataBag(ECategory::golftee, "GOLF TEE");
    if (scroller) {
        scroller->ReloadData(0);
        if (existed) scroller->SetScrollPosition(0);
    }
    // Has to follow the refill, as it works on the new rows; they start without the marks the old
    // ones carried.
    UpdateCellViewSelected();
}

// Appends one section to _data without clearing it. Nine items give five records: a title, rows of
// four, four and one, and an end record.
void ShopEnhancedScroller::LoadDataBag(ECategory eLoadCategory, const std::string& strTitle) {
    InventoryArchive* archive = InventoryArchive::Instance();
    PlayerData* player = PlayerData::Instance();
    const bool time = eLoadCategory == ECategory::time;
    int n = static_cast<int>(time ? archive->GetAllTypeItemCount(ECategory::time)
                                  : archive->GetCount(eLoadCategory));
    // Merging replaces the count with that of the all-type listing, the one ItemAt then reads
    // from.
    if (isMergeTimeBalls) n = static_cast<int>(archive->GetAllTypeItemCount(eLoadCategory));

    auto title = std::make_shared<TitleShopData>();
    title->isTime = time;
    title->title = strTitle;
    _data.push_back(title);

    std::shared_ptr<RowShopData> row;
    for (int p = 0; p < n; ++p) {
        const ItemInstance* item = ItemAt(eLoadCategory, p);
        // A position without an item is skipped and takes up no place in the row, yet later cells
        // keep their own listing position as id. The id can therefore differ from the cell's
        // running number on screen.
        if (!item) continue;
        RowShopDataGroup cell;
        cell.id = p;
        cell.title = item->displayName;
        cell.eCategoryDisplay = InventoryArchive::GetItemCategory(item->itemClass);
        cell.colortitle = player->GetCatalogCustomDataGradeColor(item->itemId);
        if (auto name = player->GetCatalogCustomData(item->itemId, "imagename"))
            cell.icon = ShopOffer::Sprite(*name);
        // The instance whose badge the cell shows: a time bundle stands for what it covers.
        const ItemInstance* badgeOf = item;
        // Looks up the time bundle that stands behind an item. A missing bundle is logged and
        // returned as null, and the callers then keep the item's own badge.
        auto bundleOf = [&](const ItemInstance& of) {
            const ItemInstance* bundle = archive->GetBundleTimeItemInstanceId(
                InventoryArchive::GetItemCategory(of.itemClass), of.itemInstanceId);
            if (!bundle)
                world().log.Info("bundleTimeItemInstance null " + of.itemInstanceId + " " +
                                 of.itemClass);
            return bundle;
        };
        // An absent use count becomes 0 for the arithmetic but an empty string for the text, so a
        // ball without one shows a bare "x" and not "x0".
        const int uses = item->remainingUses.value_or(0);
        const std::string usesText = item->remainingUses ? std::to_string(uses) : std::string();
        switch (eLoadCategory) {
            case ECategory::ball:
                cell.count = "x" + usesText;
                // The default ball is marked unlimited whether or not a bundle is found. With one,
                // both the badge and the displayed category come from the bundle.
                if (item->itemId == player->GetDefaultBall()) {
                    cell.unlimited = true;
                    if (const ItemInstance* bundle = bundleOf(*item)) {
                        badgeOf = bundle;
                        cell.eCategoryDisplay = InventoryArchive::GetItemCategory(bundle->itemClass);
                    }
                }
                // In the merged list a ball whose time item has not expired counts as unlimited
                // too.
                if (isMergeTimeBalls && !archive->IsExpireTimeItem(item->itemId))
                    cell.unlimited = true;
                break;
            case ECategory::driver: {
                cell.upgrade = true;
                const int level = ShopOffer::Level(*item);
                cell.upgradelevel = level;
                const int top = player->GetCatalogCustomDataInt(item->itemId, "maxul");
                // The needed amount is stored per level: a driver at level 3 reads "ulcount-3".
                const int needed = player->GetCatalogCustomDataInt(
                    item->itemId, "ulcount-" + std::to_string(level));
                // This is the fill of the upgrade gauge: 6 uses of 8 needed give 0.75, and 10 of 8
                // give 1.25, as nothing caps it here. The check on needed avoids a division by
                // zero.
                cell.upgradecount =
                    needed > 0 ? static_cast<float>(uses) / static_cast<float>(needed) : 0.f;
                // Below the top level the text reads like "6/8", and the upgrade opens once the
                // uses reach the needed amount. At the top just the uses are shown and
                // upgradeenable keeps its false.
                if (level < top) {
                    cell.count = std::to_string(uses) + "/" + std::to_string(needed);
                    cell.upgradeenable = uses >= needed;
                } else {
                    cell.count = std::to_string(uses);
                }
                break;
            }
            case ECategory::golftee:
                cell.count = "x" + usesText;
                break;
            case ECategory::time:
                if (const ItemInstance* bundle = bundleOf(*item)) badgeOf = bundle;
                break;
            default:
                break;
        }
        cell.badge = archive->IsBadge(*badgeOf);
        // A row is opened when its first item arrives, so items 0 to 3 share one row and item 4
        // starts the next. No empty row trails a section of exactly four or eight.
        if (!row || row->listGroup.size() >= RowShopData::Places) {
            row = NewRow(eLoadCategory);
            row->eCategory = eLoadCategory;
            _data.push_back(row);
        }
        row->listGroup.push_back(std::move(cell));
    }
    // An empty section still gets one row without items, so that its title is not followed
    // directly by the end record.
    if (n <= 0) _data.push_back(NewRow(eLoadCategory));  // all places empty
    _data.push_back(std::make_shared<EndShopData>());
}

// Finds the place of the equipped item in each row and stores it there. Title and end records fail
// the cast and are passed over.
void ShopEnhancedScroller::UpdateCellViewSelected() {
    InventoryArchive* archive = InventoryArchive::Instance();
    PlayerData* player = PlayerData::Instance();
    for (const auto& record : _data) {
        auto* row = dynamic_cast<RowShopData*>(record.get());
        if (!row) continue;
        const std::string equipped = player->GetSelectItemId(row->eCategory);
        int found = -1;
        // With no equipped id the search is skipped and found stays -1. Otherwise it stops at the
        // first match.
        if (!equipped.empty())
            for (size_t i = 0; i < row->listGroup.size() && found < 0; ++i) {
                const ItemInstance* item = archive->GetItemIndex(row->eCategory, row->listGroup[i].id);
                if (item && item->itemId == equipped) found = static_cast<int>(i);
            }
        row->_index = found;
        row->_selected = found >= 0;
        // The listener gets index 0 instead of -1 when nothing matches, so it must go by the flag
        // and not by the index.
        if (row->selectedChanged) row->selectedChanged(found >= 0 ? found : 0, found >= 0);
    }
}

// Scrolls by the cell's offset less the list's start padding: an offset of 1400 with a padding of
// 120 scrolls to 1280. Without a scroller a matching title still returns true.
bool ShopEnhancedScroller::GotoIndex(const std::string& category) {
    if (!loaded_) LoadDataBag();
    for (size_t i = 0; i < _data.size(); ++i) {
        auto* title = dynamic_cast<TitleShopData*>(_data[i].get());
        if (!title || title->title != category) continue;
        // The header lands where the first one rests, below the settings button.
        if (scroller)
            scroller->SetScrollPosition(scroller->CellOffset(static_cast<int>(i)) -
                                        scroller->paddingStart);
        return true;
    }
    return false;
}

int ShopEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

// Must choose the same template as GetCellView, or a cell would be given a slot of the wrong
// height. An index outside the data takes no room.
float ShopEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return 0;
    ShopData* record = _data[static_cast<size_t>(dataIndex)].get();
    if (dynamic_cast<TitleShopData*>(record)) return Height(titleCellViewPrefab.Get(), 100);
    if (dynamic_cast<EndShopData*>(record)) return Height(endCellViewPrefab.Get(), 30);
    if (dynamic_cast<BallRowShopData*>(record)) return Height(rowBallCellViewPrefab.Get(), 300);
    if (dynamic_cast<DriverRowShopData*>(record)) return Height(rowDriverCellViewPrefab.Get(), 300);
    if (dynamic_cast<GolfTeeRowShopData*>(record))
        return Height(rowGolfTeeCellViewPrefab.Get(), 300);
    if (dynamic_cast<TimeRowShopData*>(record)) return Height(rowTimeCellViewPrefab.Get(), 300);
    return Height(rowAvatarCellViewPrefab.Get(), 300);
}

// Fetches a cell for the record's template, names it, wires it and then fills it. Null comes back
// for an index outside the data or a template that is not set.
Engine::ListCellView* ShopEnhancedScroller::GetCellView(Engine::RecycledList& list, int dataIndex,
                                                        int cellIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return nullptr;
    const std::shared_ptr<ShopData>& record = _data[static_cast<size_t>(dataIndex)];
    Vantor::UI::CellView* cell = nullptr;
    if (auto* title = dynamic_cast<TitleShopData*>(record.get())) {
        if (!titleCellViewPrefab) return nullptr;
        auto* view = static_cast<CellViewTitle*>(list.GetCellView(*titleCellViewPrefab));
        if (uIMyBag) uIMyBag->JoinChanged(view);
        view->gameObject().name = "[Title] " + title->title;
        cell = view;
    } else if (dynamic_cast<EndShopData*>(record.get())) {
        if (!endCellViewPrefab) return nullptr;
        cell = static_cast<CellViewEnd*>(list.GetCellView(*endCellViewPrefab));
        cell->gameObject().name = "[End]";
    } else {
        const char* name = "[RowAvatar] ";
        CellViewRow* prefab = rowAvatarCellViewPrefab.Get();
        if (dynamic_cast<BallRowShopData*>(record.get())) {
            name = "[RowBall] ";
            prefab = rowBallCellViewPrefab.Get();
        } else if (dynamic_cast<DriverRowShopData*>(record.get())) {
            name = "[RowDriver] ";
            prefab = rowDriverCellViewPrefab.Get();
        } else if (dynamic_cast<GolfTeeRowShopData*>(record.get())) {
            name = "[RowGolfTee] ";
            prefab = rowGolfTeeCellViewPrefab.Get();
        } else if (dynamic_cast<TimeRowShopData*>(record.get())) {
            name = "[RowTime] ";
            prefab = rowTimeCellViewPrefab.Get();
        }
        if (!prefab) return nullptr;
        auto* view = static_cast<CellViewRow*>(list.GetCellView(*prefab));
        view->gameObject().name =
            name + std::to_string(dataIndex) + " " + std::to_string(cellIndex);
        // The handler holds a checked reference, so a tap on a cell that outlives this component
        // does nothing. It is assigned on each request because the cell may have served another
        // record before.
        Engine::Ref<ShopEnhancedScroller> self(this);
        view->selected = [self](int index, CellViewRow* v, ECategory category,
                                const RowShopDataGroup& group) {
            if (self) self->CellViewSelected(index, v, category, group);
        };
        cell = view;
    }
    cell->SetData(dataIndex, record);
    // The tick must come after SetData, since until then a reused cell may still hold its earlier
    // record.
    if (dynamic_cast<TimeRowShopData*>(record.get()))
        static_cast<CellViewRow*>(cell)->UpdateTick();
    return cell;
}

// Resolves the tapped cell to an item, clears its badge, redraws the row and tells the bag screen.
// The id is looked up in the listing it was taken from when the row was built.
void ShopEnhancedScroller::CellViewSelected(int, CellViewRow* cellView, ECategory eCategory,
                                            const RowShopDataGroup& rowShopDataGroup) {
    if (!cellView) return;
    InventoryArchive* archive = InventoryArchive::Instance();
    const int id = rowShopDataGroup.id;
    selectShopID = id;
    const ItemInstance* item = nullptr;
    if (isMergeTimeBalls)
        item = archive->GetAllTypeItemIndex(eCategory, id);
    else if (eCategory == ECategory::time) {
        // For a time cell the tap means the bundle behind the shown item, so two lookups are
        // needed, and either may leave item null.
        if (const ItemInstance* shown = archive->GetAllTypeItemIndex(ECategory::time, id))
            item = archive->GetBundleTimeItemInstanceId(
                InventoryArchive::GetItemCategory(shown->itemClass), shown->itemInstanceId);
    } else
        item = archive->GetItemIndex(eCategory, id);
    // The popup may change the inventory: the instance is copied before the list is refilled.
    std::optional<ItemInstance> chosen;
    if (item) {
        chosen = *item;
        archive->RemoveBadge(*item);
        const int row = cellView->DataIndex();
        // The record is changed before SetData binds it again, so the cell is redrawn with the new
        // badge state.
        if (auto rowData = cellView->GetRowShopData())
            for (RowShopDataGroup& g : rowData->listGroup)
                if (g.id == id) g.badge = archive->IsBadge(*item);
        if (row >= 0 && row < static_cast<int>(_data.size()))
            cellView->SetData(row, _data[static_cast<size_t>(row)]);
    }
    // Time items stop here. For other categories the bag screen is called even when no item was
    // found, and then receives an empty optional.
    if (eCategory != ECategory::time && uIMyBag) uIMyBag->OnClickSelectItem(chosen);
}
