/*
 * Keeps cells only for the records in view and moves them between shown_ and pool_ as the content
 * scrolls. Recompute asks the delegate for count and sizes and turns them into offsets_, sizes_
 * and contentSize_. Refill then reads the content's position, works out which records overlap the
 * view, recycles the rest and asks the delegate for the cells it lacks; the delegate normally
 * calls back into GetCellView. Scroll events, direct position changes and LateUpdate all end in
 * Refill, which works from the last Recompute, so changed data shows only after one of the reload
 * calls.
 */
#include "engine/ui/RecycledList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

namespace {
// The key of a cell's pool. Templates without an identifier share a pool when their objects have
// the same name.
std::string IdentifierOf(const ListCellView& cell) {
    return cell.cellIdentifier.empty() ? cell.gameObject().name : cell.cellIdentifier;
}
}  // namespace

// Ties the ScrollRect to one axis, read from scrollDirection at this moment; a later change of
// direction does not reach these two flags.
void RecycledList::Awake() {
    if (ScrollRect* sr = scrollRect()) {
        valueSubscription_ = sr->onValueChanged.Add([this](Vector2) { Refill(); });
        bool vertical = scrollDirection == Direction::Vertical;
        sr->vertical = vertical;
        sr->horizontal = !vertical;
    }
}

// The subscription's lambda holds this list's bare pointer, so it must not outlive the list.
void RecycledList::OnDestroy() {
    if (ScrollRect* sr = scrollRect()) sr->onValueChanged.Remove(valueSubscription_);
}

ScrollRect* RecycledList::scrollRect() const {
    return GetComponent<ScrollRect>();
}

RectTransform* RecycledList::ContentRect() const {
    ScrollRect* sr = scrollRect();
    return sr ? sr->content.Get() : nullptr;
}

// An empty flag means the delegate is not an Object and is returned unchecked: its owner must
// clear it with SetDelegate(nullptr) before it dies.
IRecycledListDelegate* RecycledList::delegate() const {
    if (delegateAlive_ && !*delegateAlive_) return nullptr;
    return delegate_;
}

// Only stores the delegate; nothing is read from it until a reload.
void RecycledList::SetDelegate(IRecycledListDelegate* d) {
    delegate_ = d;
    auto* obj = dynamic_cast<Object*>(d);
    delegateAlive_ = obj ? obj->AliveFlag() : nullptr;
}

// Takes the cell out of the pool for good: it gets back only through Recycle, once Refill has
// entered it in shown_. A pooled cell comes back inactive and with its former dataIndex, and
// Refill sets both after the delegate has filled it.
ListCellView* RecycledList::GetCellView(const ListCellView& cellTemplate) {
    std::string id = IdentifierOf(cellTemplate);
    auto& pooled = pool_[id];
    // The pool holds weak references, so entries whose cell was destroyed meanwhile are dropped
    // here until a live one turns up.
    while (!pooled.empty()) {
        ListCellView* cell = pooled.back().Get();
        pooled.pop_back();
        if (cell) return cell;
    }
    RectTransform* content = ContentRect();
    if (!content) {
        world().log.Error("[RecycledList] no ScrollRect content to hold cells");
        return nullptr;
    }
    GameObject* copy =
        world().Instantiate(cellTemplate.gameObject(), {.parent = &content->gameObject()});
    auto* cell = copy->GetComponent<ListCellView>();
    if (!cell) {
        world().log.Error("[RecycledList] the cell template cannot be copied");
        world().Destroy(copy);
        return nullptr;
    }
    // Stamps the template's key on the copy, so that Recycle files it in the pool this method
    // searches, whatever the copy's object is called.
    cell->cellIdentifier = id;
    return cell;
}

// Zero without a view, which makes Refill show nothing.
float RecycledList::ViewSize() const {
    ScrollRect* sr = scrollRect();
    RectTransform* view = sr ? sr->ViewRect() : nullptr;
    if (!view) return 0;
    Rect r = view->rect();
    return scrollDirection == Direction::Vertical ? r.height : r.width;
}

float RecycledList::ScrollSize() const {
    return std::max(0.f, contentSize_ - ViewSize());
}

// Scrolling on moves vertical content up (positive y) but horizontal content left (negative x),
// hence the sign: a horizontal list scrolled by 120 has its content at x = -120.
float RecycledList::ScrollPosition() const {
    RectTransform* c = ContentRect();
    if (!c) return 0;
    return scrollDirection == Direction::Vertical ? c->anchoredPosition().y
                                                  : -c->anchoredPosition().x;
}

void RecycledList::SetScrollPosition(float position) {
    RectTransform* c = ContentRect();
    if (!c) return;
    position = Mathf::Clamp(position, 0.f, ScrollSize());
    if (scrollDirection == Direction::Vertical)
        c->SetAnchoredPositionY(position);
    else
        c->SetAnchoredPositionX(-position);
    if (ScrollRect* sr = scrollRect()) sr->StopMovement();
    Refill();
}

// An index out of range gives 0, the same answer as a first cell without padding.
float RecycledList::CellOffset(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0;
    return offsets_[static_cast<size_t>(dataIndex)];
}

// Lays the records end to end. With paddingStart 10, sizes 50 and 30, spacing 5 and paddingEnd 10,
// the offsets are 10 and 65 and the content is 105 long. Shown cells are not moved, so the reload
// calls recycle them first.
void RecycledList::Recompute() {
    sizes_.clear();
    offsets_.clear();
    IRecycledListDelegate* d = delegate();
    int n = d ? std::max(0, d->GetNumberOfCells(*this)) : 0;
    float at = paddingStart;
    for (int i = 0; i < n; ++i) {
        float size = d->GetCellViewSize(*this, i);
        if (!(size >= 0)) size = 0;  // a negative or NaN size would break the layout
        offsets_.push_back(at);
        sizes_.push_back(size);
        // Spacing goes between cells only, so none follows the last one.
        at += size + (i + 1 < n ? spacing : 0);
    }
    contentSize_ = at + paddingEnd;

    // The content spans the list along the scroll axis and the view across it,
    // pinned to the start edge.
    RectTransform* c = ContentRect();
    if (!c) return;
    if (scrollDirection == Direction::Vertical) {
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, contentSize_});
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({contentSize_, 0});
    }
}

// Leaves shown_ alone; the caller removes the entry, or the cell would be both shown and pooled.
void RecycledList::Recycle(ListCellView* cell) {
    if (!cell) return;
    cell->active = false;
    cell->gameObject().SetActive(false);
    pool_[IdentifierOf(*cell)].push_back(cell);
}

void RecycledList::RecycleAll() {
    for (auto& [index, ref] : shown_) Recycle(ref.Get());
    shown_.clear();
    firstShown_ = lastShown_ = -1;
}

// Pins the cell to the content's start edge and stretches it across the other axis: with anchors
// spanning that axis, a sizeDelta of 0 means the content's full breadth. The vertical offset is
// negated because y grows upwards from the top edge.
void RecycledList::Place(ListCellView& cell, int dataIndex) {
    auto* rt = cell.GetComponent<RectTransform>();
    if (!rt) return;
    float offset = offsets_[static_cast<size_t>(dataIndex)];
    float size = sizes_[static_cast<size_t>(dataIndex)];
    if (scrollDirection == Direction::Vertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, size});
        rt->SetAnchoredPosition({0, -offset});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({offset, 0});
    }
}

void RecycledList::Refill() {
    if (refilling_) return;  // a cell's fill moved the list; the outer pass finishes
    refilling_ = true;
    // Position and view are read once for the whole pass. If a cell's fill moves the content,
    // laidOutAt_ no longer matches and LateUpdate runs another pass.
    float from = ScrollPosition();
    float to = from + ViewSize();
    laidOutAt_ = from;
    int n = NumberOfCells();
    // First record that ends after the view's start.
    int first = -1, last = -1;
    if (n > 0 && to > from) {
        // Finds the last record starting at or before the view's start, then steps on if it has
        // already ended. With offsets 0, 60, 120 and sizes of 50, a view from 55 finds record 0,
        // which ends at 50, and moves to record 1. The search needs ascending offsets, which sizes
        // and spacing of zero or more give.
        auto it = std::upper_bound(offsets_.begin(), offsets_.end(), from);
        int i = std::max(0, static_cast<int>(it - offsets_.begin()) - 1);
        if (offsets_[static_cast<size_t>(i)] + sizes_[static_cast<size_t>(i)] <= from && i + 1 < n)
            ++i;
        for (int k = i; k < n && offsets_[static_cast<size_t>(k)] < to; ++k) {
            // Records that end at or before the view's start, such as one of zero size lying
            // exactly there, get no cell.
            if (offsets_[static_cast<size_t>(k)] + sizes_[static_cast<size_t>(k)] <= from) continue;
            if (first < 0) first = k;
            last = k;
        }
    }
    // Out of view: back to the pool.
    for (auto it = shown_.begin(); it != shown_.end();) {
        // Runs before new cells are requested, so the ones leaving can serve the records coming
        // in. Entries whose cell was destroyed go too, and their records get a new cell below.
        if (first < 0 || it->first < first || it->first > last || !it->second) {
            Recycle(it->second.Get());
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    IRecycledListDelegate* d = delegate();
    if (first >= 0 && d) {
        for (int k = first; k <= last; ++k) {
            if (shown_.count(k)) continue;
            ListCellView* cell = d->GetCellView(*this, k, k);
            // A record the delegate gives no cell for stays out of shown_, so the next pass asks
            // again.
            if (!cell) continue;
            RectTransform* content = ContentRect();
            if (content && cell->gameObject().parent() != &content->gameObject())
                cell->gameObject().SetParent(&content->gameObject(), false);
            cell->dataIndex = k;
            cell->cellIndex = k;
            cell->active = true;
            // Placed before it is activated, so the cell never becomes active at its former
            // record's place.
            Place(*cell, k);
            cell->gameObject().SetActive(true);
            shown_[k] = cell;
        }
    }
    firstShown_ = first;
    lastShown_ = last;
    refilling_ = false;
}

// Every cell is recycled first, because shown_ is keyed by index and an index may now mean another
// record. Recompute must precede the positioning, since ScrollSize depends on the new length:
// content of 1000 in a view of 400 scrolls by 600, so a factor of 0.5 gives 300.
void RecycledList::ReloadData(float scrollPositionFactor) {
    RecycleAll();
    Recompute();
    if (RectTransform* c = ContentRect()) {
        float pos = Mathf::Clamp01(scrollPositionFactor) * ScrollSize();
        if (scrollDirection == Direction::Vertical)
            c->SetAnchoredPosition({0, pos});
        else
            c->SetAnchoredPosition({-pos, 0});
    }
    if (ScrollRect* sr = scrollRect()) sr->StopMovement();
    Refill();
}

// Unlike ReloadData, does not call StopMovement on the ScrollRect.
void RecycledList::ReloadDataKeepingPosition() {
    float pos = ScrollPosition();
    RecycleAll();
    Recompute();
    if (RectTransform* c = ContentRect()) {
        pos = Mathf::Clamp(pos, 0.f, ScrollSize());
        if (scrollDirection == Direction::Vertical)
            c->SetAnchoredPosition({0, pos});
        else
            c->SetAnchoredPosition({-pos, 0});
    }
    Refill();
}

// SetScrollPosition clamps the target: with content of 1000 and a view of 400, a record at 900
// leaves the list at 600.
void RecycledList::JumpToDataIndex(int dataIndex) {
    if (NumberOfCells() == 0) return;
    dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
    SetScrollPosition(offsets_[static_cast<size_t>(dataIndex)]);
}

void RecycledList::RefreshActiveCellViews() {
    // Walks a copy, so a refresh that scrolls the list may change shown_ during the loop.
    for (ListCellView* c : ActiveCellViews()) c->RefreshCellView();
}

// In order of data index, as the map is sorted by it.
std::vector<ListCellView*> RecycledList::ActiveCellViews() const {
    std::vector<ListCellView*> out;
    for (auto& [index, ref] : shown_)
        if (ListCellView* c = ref.Get()) out.push_back(c);
    return out;
}

ListCellView* RecycledList::GetCellViewAtDataIndex(int dataIndex) const {
    auto it = shown_.find(dataIndex);
    return it == shown_.end() ? nullptr : it->second.Get();
}

// Counts live cells only; references to destroyed ones stay in the pool until GetCellView pops
// them.
int RecycledList::PooledCount() const {
    int n = 0;
    for (auto& [id, list] : pool_)
        for (auto& ref : list)
            if (ref) ++n;
    return n;
}

void RecycledList::LateUpdate() {
    // Catches moves that did not go through the ScrollRect (a tween of the content).
    if (NumberOfCells() > 0 && ScrollPosition() != laidOutAt_) Refill();
}

}  // namespace Engine
