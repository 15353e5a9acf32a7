/*
 * Gathers balls into rows of three and feeds them to a recycled list inside a panel that slides up
 * from the bottom. The loaders fill _data through AddBall and end in Reload, which resizes and
 * parks the panel before the list is reloaded from GetNumberOfCells, GetCellViewSize and
 * GetCellView. The loaders choose SelectedBallId before that, because GetCellView hands it to the
 * cells it binds. A tap runs from the cell's callback to OnSelected and on to ballList. Loading
 * also settles moveY, the offset Show and Hide travel to, so it belongs before Show.
 */
#include "game/ui/BallEnhancedScroller.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/core/ItemImagesData.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/ui/BallCellView.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/UIBallList.h"

namespace Vantor::UI {

namespace {
constexpr int kBallCategory = 2;
constexpr float kListTop = 110;  // the list's top edge below the panel's, under the title
}

void BallEnhancedScroller::Start() {
    if (scroller) scroller->SetDelegate(this);
    // The icon follows the length of the title: a preferred width of 300 puts it at x 265, and its
    // own y is kept.
    if (titleText && changeIconRectTr)
        changeIconRectTr->SetAnchoredPosition(
            {titleText->preferredWidth() - 35, changeIconRectTr->anchoredPosition().y});
}

void BallEnhancedScroller::OnEnable() {
    // Only an empty selection is filled in, so a ball chosen earlier survives the panel being
    // switched off and on.
    if (SelectedBallId.empty()) SelectedBallId = MatchAccount::Of(world()).GetDefaultBallId();
}

// The row height is read from the template, so the panel, the list window and the cells agree on
// one value; without a template it is 0.
float BallEnhancedScroller::RowHeight() const {
    auto* rt = rowBallCellViewPrefab ? rowBallCellViewPrefab->GetComponent<Engine::RectTransform>()
                                     : nullptr;
    return rt ? rt->sizeDelta().y : 0.f;
}

void BallEnhancedScroller::AddBall(RowBallDataGroup ball) {
    // A new row is started when there is none, when the last record is not a ball row, or when it
    // already holds three. Seven balls therefore become rows of 3, 3 and 1.
    auto row = _data.empty() ? nullptr : std::dynamic_pointer_cast<RowBallData>(_data.back());
    if (!row || row->listGroup.size() >= 3) {
        row = std::make_shared<RowBallData>();
        _data.push_back(row);
    }
    row->listGroup.push_back(std::move(ball));
}

void BallEnhancedScroller::Reload() {
    // The resize comes first so that the list reloads inside a window already sized for the new
    // row count.
    SetBackgroundResize();
    if (scroller) {
        scroller->SetDelegate(this);
        scroller->ReloadData();
    }
}

void BallEnhancedScroller::LoadMyData() {
    _data.clear();
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    const MatchInventory& inventory = MatchInventory::Of(world());
    // The catalog's selected ball wins; the account's default stands in only when nothing is
    // selected.
    SelectedBallId = catalog.GetSelectCatalogItem(kBallCategory);
    std::string defaultBall = MatchAccount::Of(world()).GetDefaultBallId();
    if (SelectedBallId.empty()) SelectedBallId = defaultBall;
    std::vector<MatchInventory::HeldItem> balls = inventory.GetAllTypeItems(kBallCategory);
    for (const MatchInventory::HeldItem& item : balls) {
        if (item.itemId.empty()) continue;
        // The default ball is listed even with no uses left. Any other ball is dropped at 0 or
        // below, while one without a use count at all is kept, since only a present value is
        // compared.
        if (item.itemId != defaultBall && item.remainingUses && *item.remainingUses <= 0) continue;
        RowBallDataGroup ball;
        ball.id = item.itemId;
        ball.name = item.displayName;
        ball.icon = ItemImagesData::CourseBallImage(catalog.GetCatalogCustomData(item.itemId, "imagename"));
        // The count is filled only for items the inventory reports as expiring; the rest stay at
        // 0, even if they carry a remaining-use value.
        ball.count = inventory.IsExpireTimeItem(item.itemId) ? item.remainingUses.value_or(0) : 0;
        ball.isMyBall = true;
        AddBall(std::move(ball));
    }
    // An empty inventory still yields one row without balls, so the list has a cell to show.
    if (balls.empty()) _data.push_back(std::make_shared<RowBallData>());
    Reload();
}

// Shared by the two loaders that are given ids. Counts stay at 0 here, and the caller must set
// SelectedBallId first because Reload ends this method.
void BallEnhancedScroller::Given(const std::vector<std::string>& ids, bool own) {
    _data.clear();
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    for (const std::string& id : ids) {
        if (id.empty()) continue;
        std::optional<std::string> name = catalog.GetCatalogDisplayName(id);
        // An id the catalog cannot name is logged and skipped; the next ball takes its place in
        // the row, so no gap is left.
        if (!name) {
            world().log.Warning("Null CatalogItem");
            continue;
        }
        RowBallDataGroup ball;
        ball.id = id;
        ball.name = *name;
        ball.icon = ItemImagesData::CourseBallImage(catalog.GetCatalogCustomData(id, "imagename"));
        ball.isMyBall = own;
        AddBall(std::move(ball));
    }
    if (ids.empty()) _data.push_back(std::make_shared<RowBallData>());
    Reload();
}

void BallEnhancedScroller::LoadMyData(const std::vector<std::string>& itemIds) {
    SelectedBallId = MatchAccount::Of(world()).GetDefaultBallId();
    Given(itemIds, true);
}

void BallEnhancedScroller::LoadOtherData(const std::vector<std::string>& arrItemId,
                                         const std::string& selectedBallId) {
    SelectedBallId = selectedBallId;
    Given(arrItemId, false);
}

void BallEnhancedScroller::SetBackgroundResize() {
    if (!backgroundRectTr) return;
    if (_data.size() <= 1) {
        backgroundRectTr->SetSizeDelta({0, PanelHeight});
        moveY = ParkedY;
    } else {
        float h = RowHeight();
        backgroundRectTr->SetSizeDelta({0, h + PanelHeight});
        // The panel grows by one row and its resting offset by half of that, which keeps the lower
        // edge in place when the pivot is centred. With a row height of 420 the panel is 1216.5
        // high and moveY is 545.
        moveY = h * 0.5f + ParkedY;
    }
    // Each reload puts the panel back at its parked position, so a reload while it is up needs
    // another Show.
    backgroundRectTr->SetAnchoredPosition({0, -moveY});
    // The list shows one row, two once there are more (the panel's extra height); further
    // rows scroll.
    if (auto* view = scroller ? scroller->GetComponent<Engine::RectTransform>() : nullptr) {
        // The centre is moved down by half the window so that its top edge stays at kListTop: for
        // 420-high rows, one row gives y -320 and two give -530.
        const float shown = (_data.size() <= 1 ? 1.f : 2.f) * RowHeight();
        view->SetSizeDelta({view->sizeDelta().x, shown});
        view->SetAnchoredPosition({0, -kListTop - shown / 2});
    }
}

void BallEnhancedScroller::Show() {
    // Shown and parked positions mirror each other around the root's bottom anchor, +moveY here
    // and -moveY in Hide.
    if (backgroundRectTr) Engine::Tweens::AnchorPosY(*backgroundRectTr, moveY, 0.3f);
}

void BallEnhancedScroller::Hide() {
    if (backgroundRectTr) Engine::Tweens::AnchorPosY(*backgroundRectTr, -moveY, 0.3f);
}

void BallEnhancedScroller::OnSelected(const RowBallDataGroup& group, int dataIndex, int groupIndex) {
    // Without a host the tap is dropped whole: neither the highlight nor the selection changes.
    if (!ballList) return;
    // The old highlight is cleared while DataIndex and prevSelectedGroupIndex still describe the
    // previous tap; the lines below overwrite both.
    if (DataIndex >= 0 && DataIndex < static_cast<int>(listCellView.size()))
        if (BallCellView* prev = listCellView[DataIndex].Get())
            prev->SetDisableBackground(prevSelectedGroupIndex);
    DataIndex = dataIndex;
    prevSelectedGroupIndex = groupIndex;
    SelectedBallId = group.id;
    std::string id = group.id;  // the host may reload the rows
    ballList->SetSelectedBallCard(id);
}

// Repaints the highlight from outside without a tap: the host is not told, and the last tapped
// position stays as it was.
void BallEnhancedScroller::SetSelectedCard(const std::string& itemId) {
    for (auto& cell : listCellView)
        if (cell) cell->SetBackground(itemId);
    SelectedBallId = itemId;
}

void BallEnhancedScroller::OnUpdateCell() {
    LoadMyData();
    // LoadMyData picks the catalog's selection, so the default ball has to be put in after it, and
    // the cells already handed out are repainted to match.
    SelectedBallId = MatchAccount::Of(world()).GetDefaultBallId();
    for (auto& cell : listCellView)
        if (cell) cell->SetBackground(SelectedBallId);
}

void BallEnhancedScroller::SetCount(const std::string& itemId) {
    // DataIndex is 0 before any tap while listCellView may still be empty, so the range has to be
    // checked before reading.
    if (DataIndex < 0 || DataIndex >= static_cast<int>(listCellView.size())) return;
    if (BallCellView* cell = listCellView[DataIndex].Get()) cell->SetCount(itemId);
}

bool BallEnhancedScroller::IsExpireTiemItem(const std::string& itemId) const {
    for (const auto& cell : listCellView)
        if (cell && !cell->IsExpireTimeItem(itemId)) return false;
    return true;
}

int BallEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

float BallEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int) { return RowHeight(); }

Engine::ListCellView* BallEnhancedScroller::GetCellView(Engine::RecycledList& list, int dataIndex,
                                                        int) {
    if (!rowBallCellViewPrefab) return nullptr;
    auto* cell = dynamic_cast<BallCellView*>(list.GetCellView(*rowBallCellViewPrefab));
    if (!cell) return nullptr;
    if (dataIndex >= 0 && dataIndex < static_cast<int>(_data.size()))
        cell->SetData(_data[dataIndex], dataIndex, SelectedBallId);
    Engine::Ref<BallEnhancedScroller> self(this);
    // The callback is set at each hand-out, and it holds a Ref that is tested first, so a tap
    // arriving after the picker is gone does nothing.
    cell->selected = [self](const RowBallDataGroup& g, int d, int i) {
        if (self) self->OnSelected(g, d, i);
    };
    listCellView.push_back(cell);
    return cell;
}

BallEnhancedScroller* BallEnhancedScroller::Build(Engine::World& w, Engine::GameObject* parent,
                                                  const std::string& name,
                                                  const std::string& title) {
    constexpr float placeWidth = 320, rowHeight = 420;
    // The root sits a little below the bottom edge, so the parked panel hides whole.
    Engine::GameObject* root = HudWidgets::Node(w, parent, name, {0.5f, 0}, {0, -72}, {0, 0});
    auto* rootRt = root->GetComponent<Engine::RectTransform>();
    // Stretched between the left and right bottom corners, the root takes its width from the
    // parent, so its own size can stay 0.
    rootRt->SetAnchors({0, 0}, {1, 0});
    // The sliding panel spans the width and is parked below the bottom edge.
    Engine::Image* panel = HudWidgets::Picture(w, root, "Background", "popup_panel", {0, -ParkedY},
                                               {0, PanelHeight}, Engine::Color::white(), {0.5f, 0});
    auto* panelRt = panel->GetComponent<Engine::RectTransform>();
    panelRt->SetAnchors({0, 0}, {1, 0});
    panel->raycastTarget = true;
    auto* picker = root->AddComponent<BallEnhancedScroller>();
    picker->backgroundRectTr = panelRt;
    Engine::GameObject* bar = &panel->gameObject();
    picker->titleText = HudWidgets::Label(w, bar, "Title", {0, 0}, {600, 70}, 44,
                                          {0.118f, 0.165f, 0.22f, 1}, true);
    picker->titleText->text = title;
    auto* titleRt = picker->titleText->GetComponent<Engine::RectTransform>();
    titleRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    titleRt->SetAnchoredPosition({0, -60});

    // Three places of 320 make the list 960 wide. The starting y uses the same formula as
    // SetBackgroundResize for a single row, -110 - 210 = -320.
    Engine::GameObject* view = HudWidgets::Node(w, bar, "List", {0.5f, 1}, {0, -kListTop - rowHeight / 2},
                                                {placeWidth * 3, rowHeight});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    Engine::GameObject* content = Engine::CreateUiObject(w, "Content", view);
    scroll->content = content->GetComponent<Engine::RectTransform>();
    picker->scroller = view->AddComponent<Engine::RecycledList>();

    Engine::GameObject* templates = Engine::CreateUiObject(w, "Templates", root);
    // The row template sits under an inactive node, so it serves as the source for cells without
    // appearing itself.
    templates->SetActive(false);
    picker->rowBallCellViewPrefab = BallCellView::Build(w, templates, placeWidth, rowHeight);
    return picker;
}

}  // namespace Vantor::UI
