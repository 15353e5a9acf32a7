#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/ListCellView.h"

namespace Engine {

class RecycledList;
class RectTransform;
class ScrollRect;

// What a list asks of its owner.
class IRecycledListDelegate {
public:
    virtual ~IRecycledListDelegate() = default;
    virtual int GetNumberOfCells(RecycledList& list) = 0;
    // Height (vertical list) or width (horizontal) of the cell for a record.
    virtual float GetCellViewSize(RecycledList& list, int dataIndex) = 0;
    // A filled cell for a record, normally from list.GetCellView(template).
    virtual ListCellView* GetCellView(RecycledList& list, int dataIndex, int cellIndex) = 0;
};

// A long list on a ScrollRect that keeps cell views only for the records in
// view. Cells leaving the view go back to a pool per template and come out
// again for the records scrolling in. Sits on the ScrollRect's object; the
// ScrollRect's content holds the cells.
//
// Scroll positions are in units from the start of the list (its top, or its
// left edge for a horizontal list).
class RecycledList : public Cloneable<RecycledList> {
public:
    enum class Direction { Vertical, Horizontal };
    Direction scrollDirection = Direction::Vertical;
    float spacing = 0;
    float paddingStart = 0;  // before the first cell
    float paddingEnd = 0;    // after the last cell

    RecycledList() = default;

    IRecycledListDelegate* delegate() const;
    // A delegate that is a component is dropped when it is destroyed.
    void SetDelegate(IRecycledListDelegate* d);

    // A cell for `cellTemplate`: a pooled one of the same identifier, else a new
    // copy under the content.
    ListCellView* GetCellView(const ListCellView& cellTemplate);

    // Re-reads count and sizes and re-fills the view at a position between 0
    // (start) and 1 (end).
    void ReloadData(float scrollPositionFactor = 0);
    // Re-reads and re-fills at the current position (clamped to the new length).
    void ReloadDataKeepingPosition();
    // Puts the start of a record's cell at the start of the view, as far as the
    // list's length allows.
    void JumpToDataIndex(int dataIndex);
    void RefreshActiveCellViews();

    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float ScrollSize() const;  // how far the list can scroll
    float ContentSize() const { return contentSize_; }
    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    // The first and last records with a cell in view; -1 when there are none.
    int StartDataIndex() const { return firstShown_; }
    int EndDataIndex() const { return lastShown_; }
    std::vector<ListCellView*> ActiveCellViews() const;
    ListCellView* GetCellViewAtDataIndex(int dataIndex) const;
    // Where a record's cell starts, in scroll units.
    float CellOffset(int dataIndex) const;
    int PooledCount() const;

    ScrollRect* scrollRect() const;
    RectTransform* ContentRect() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Recompute();
    void RecycleAll();
    void Recycle(ListCellView* cell);
    void Refill();
    void Place(ListCellView& cell, int dataIndex);
    float ViewSize() const;

    IRecycledListDelegate* delegate_ = nullptr;
    std::shared_ptr<bool> delegateAlive_;
    std::vector<float> sizes_;
    std::vector<float> offsets_;
    float contentSize_ = 0;
    std::map<int, Ref<ListCellView>> shown_;  // by data index
    std::map<std::string, std::vector<Ref<ListCellView>>> pool_;
    int firstShown_ = -1;
    int lastShown_ = -1;
    float laidOutAt_ = -1;
    int valueSubscription_ = 0;
    bool refilling_ = false;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields =
        SceneFields<RecycledList>(&RecycledList::scrollDirection, &RecycledList::spacing,
                                  &RecycledList::paddingStart, &RecycledList::paddingEnd);
};

}  // namespace Engine
