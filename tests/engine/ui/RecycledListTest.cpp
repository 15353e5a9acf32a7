#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;

namespace {

// A row cell: counts how many were ever made and shows its record.
class RowCell : public Cloneable<RowCell, ListCellView> {
public:
    explicit RowCell(int* made = nullptr) : made_(made) {}
    RowCell(const RowCell& o) : Cloneable<RowCell, ListCellView>(o), made_(o.made_) {
        if (made_) ++*made_;
    }
    void RefreshCellView() override { ++refreshes; }
    int shown = -1;
    int refreshes = 0;

private:
    int* made_;
};

// 1,000 records of 100 units, with every tenth a 200-unit header of another template.
class Rows : public IRecycledListDelegate {
public:
    int count = 1000;
    RowCell* rowTemplate = nullptr;
    RowCell* headerTemplate = nullptr;
    int GetNumberOfCells(RecycledList&) override { return count; }
    float GetCellViewSize(RecycledList&, int i) override { return i % 10 == 0 ? 200.f : 100.f; }
    ListCellView* GetCellView(RecycledList& list, int i, int) override {
        auto* cell =
            static_cast<RowCell*>(list.GetCellView(i % 10 == 0 ? *headerTemplate : *rowTemplate));
        cell->shown = i;
        return cell;
    }
};

class RecycledRows : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("C");
        Image* view = MakeImage(&canvas->gameObject(), "List", {0, 0}, {600, 1000});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        GameObject* content = CreateUiObject(world, "Content", &view->gameObject());
        scroll->content = content->GetComponent<RectTransform>();
        list = view->gameObject().AddComponent<RecycledList>();

        // Templates live outside the list, inactive.
        GameObject* templates = world.CreateGameObject("Templates");
        templates->SetActive(false);
        GameObject* row = CreateUiObject(world, "Row", templates);
        rows.rowTemplate = row->AddComponent<RowCell>(&made);
        GameObject* header = CreateUiObject(world, "Header", templates);
        rows.headerTemplate = header->AddComponent<RowCell>(&made);
        list->SetDelegate(&rows);
    }
    std::set<int> Shown() const {
        std::set<int> out;
        for (ListCellView* c : list->ActiveCellViews()) {
            EXPECT_EQ(static_cast<RowCell*>(c)->shown, c->dataIndex);
            out.insert(c->dataIndex);
        }
        return out;
    }
    ScrollRect* scroll = nullptr;
    RecycledList* list = nullptr;
    Rows rows;
    int made = 0;
};

TEST_F(RecycledRows, ThousandRowsMakeOnlyTheVisibleCells) {
    list->ReloadData();
    // 0..9 span 200 + 9 x 100 = 1100 units: records 0..8 fit the 1000-unit view.
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(made, 9);
    EXPECT_EQ(list->StartDataIndex(), 0);
    EXPECT_FLOAT_EQ(list->ContentSize(), 100 * 200.f + 900 * 100.f);
    // Cells sit one under the other from the top of the content.
    EXPECT_FLOAT_EQ(
        list->GetCellViewAtDataIndex(2)->GetComponent<RectTransform>()->anchoredPosition().y, -300);
}

TEST_F(RecycledRows, ScrollingReusesCellsInsteadOfMakingNewOnes) {
    list->ReloadData();
    int afterFirstFill = made;
    // Scroll the whole list through the view, a screen at a time, as a finger would.
    for (float pos = 0; pos <= list->ScrollSize(); pos += 350) {
        scroll->content->SetAnchoredPositionY(pos);
        world.Step(1.f / 60);
        std::set<int> shown = Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(*shown.begin(), list->StartDataIndex());
        EXPECT_LE(shown.size(), 12u);
    }
    scroll->content->SetAnchoredPositionY(list->ScrollSize());
    world.Step(1.f / 60);
    // A few more than one screen's worth at most: some rows, a couple of headers.
    EXPECT_LE(made, afterFirstFill + 4);
    EXPECT_GT(list->PooledCount(), 0);
    EXPECT_EQ(list->EndDataIndex(), 999);
}

TEST_F(RecycledRows, JumpReloadAndRefresh) {
    list->ReloadData();
    list->JumpToDataIndex(500);
    EXPECT_EQ(list->StartDataIndex(), 500);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->CellOffset(500));
    EXPECT_TRUE(Shown().count(500));

    // Reload keeping the position: the same first record.
    list->ReloadDataKeepingPosition();
    EXPECT_EQ(list->StartDataIndex(), 500);
    // Reload from the start.
    list->ReloadData();
    EXPECT_EQ(list->StartDataIndex(), 0);
    list->ReloadData(1);
    EXPECT_EQ(list->EndDataIndex(), 999);

    // Jumping near the end stops where the last record ends at the bottom.
    list->JumpToDataIndex(999);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());

    for (ListCellView* c : list->ActiveCellViews()) static_cast<RowCell*>(c)->refreshes = 0;
    list->RefreshActiveCellViews();
    for (ListCellView* c : list->ActiveCellViews())
        EXPECT_EQ(static_cast<RowCell*>(c)->refreshes, 1);
}

TEST_F(RecycledRows, ShrinkingTheDataKeepsAValidPosition) {
    list->ReloadData();
    list->JumpToDataIndex(900);
    rows.count = 5;
    list->ReloadDataKeepingPosition();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);  // 600 units of rows fit the view
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4}));
    rows.count = 0;
    list->ReloadData();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->StartDataIndex(), -1);
}

TEST_F(RecycledRows, HorizontalListRunsLeftToRight) {
    list->scrollDirection = RecycledList::Direction::Horizontal;
    scroll->horizontal = true;
    scroll->vertical = false;
    list->ReloadData();
    // The view is 600 wide: records 0 (200), 1..4 (100 each).
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4}));
    list->SetScrollPosition(250);
    EXPECT_EQ(list->StartDataIndex(), 1);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, -250);
}

}  // namespace
