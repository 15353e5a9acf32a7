/*
 * Checks the two ball lists of a match, the player's own and the opponent's: how balls fill rows
 * of three, how the panel is sized and parked, and what happens when a ball is used up. The
 * player's list is fed by the fake inventory, the opponent's by ids passed in. The fake catalog
 * names the balls, gives their stats and records which one gets equipped. Changes to the inventory
 * show up only after a call that reads it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/ui/BallCellView.h"
#include "game/ui/BallEnhancedScroller.h"
#include "game/ui/UIBallList.h"

using namespace Engine;
using Vantor::UI::BallCellView;
using Vantor::UI::BallEnhancedScroller;
using Vantor::UI::UIBallList;

namespace {

struct Account : MatchAccount {
    std::string GetDefaultBallId() override { return "ball_default"; }
};
struct Catalog : MatchCatalog {
    // The id last selected through the catalog; empty means that the list has not equipped
    // anything yet.
    std::string equipped;
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        // Strips the five characters of the prefix, so ball_wind is named wind. An id without the
        // prefix has no name, which makes it unknown to the lists.
        if (id.rfind("ball_", 0) == 0) return id.substr(5);
        return std::nullopt;
    }
    std::string GetCatalogCustomData(const std::string& id, const std::string& key) const override {
        if (id == "ball_wind" && key == "WIND") return "30";
        if (id == "ball_wind" && key == "TIME") return "5";
        // A literal zero, unlike the empty text returned for other keys, so both kinds of value
        // that get no stat line are covered.
        if (id == "ball_wind" && key == "DISTANCE") return "0";
        return {};
    }
    void SetSelectItemId(const std::string& id, bool) override { equipped = id; }
};
struct Inventory : MatchInventory {
    std::vector<HeldItem> balls;
    std::vector<HeldItem> GetAllTypeItems(int) const override { return balls; }
    std::optional<HeldItem> GetItem(int, const std::string& id) const override {
        for (const HeldItem& b : balls)
            if (b.itemId == id) return b;
        return std::nullopt;
    }
};

struct BallList : ::testing::Test {
    World world;
    UIBallList* list = nullptr;
    Catalog* catalog = nullptr;
    Inventory* inventory = nullptr;

    void SetUp() override {
        World::Scope scope(world);
        MatchAccount::Install(world, std::make_unique<Account>());
        // The world takes ownership below; the raw pointers stay with the fixture so that tests
        // can change stock and read the equipped id.
        auto c = std::make_unique<Catalog>();
        catalog = c.get();
        MatchCatalog::Install(world, std::move(c));
        auto i = std::make_unique<Inventory>();
        inventory = i.get();
        MatchInventory::Install(world, std::move(i));
        list = UIBallList::Build(world, CreateUiObject(world, "Canvas"));
    }
    float RowHeight() const {
        // Taken from the row prefab, so the expected sizes follow the layout when the row's height
        // changes.
        return list->myScroller->rowBallCellViewPrefab->GetComponent<RectTransform>()->sizeDelta().y;
    }
};

}  // namespace

TEST_F(BallList, RowsOfThreeSizeAndParkThePanel) {
    World::Scope scope(world);
    BallEnhancedScroller* mine = list->myScroller.Get();
    mine->LoadMyData();  // no balls at all
    // Even an empty list counts as one row, which keeps the panel at its smallest size instead of
    // collapsing it.
    EXPECT_EQ(mine->RowCount(), 1);
    EXPECT_FLOAT_EQ(mine->backgroundRectTr->sizeDelta().y, 796.5f);
    EXPECT_FLOAT_EQ(mine->moveY, 335);
    // The panel is parked moveY below its shown position, hence the negative value.
    EXPECT_FLOAT_EQ(mine->backgroundRectTr->anchoredPosition().y, -335);
    auto listHeight = [&] { return mine->scroller->GetComponent<RectTransform>()->sizeDelta().y; };
    EXPECT_FLOAT_EQ(listHeight(), RowHeight());

    // A used-up counted ball is left out; the default ball stays whatever its uses.
    inventory->balls = {{"ball_default", "Ball", 0}, {"ball_wind", "WIND", 3},
                        {"ball_gone", "GONE", 0},    {"ball_long", "LONG", 2},
                        {"ball_far", "FAR", 1}};
    mine->LoadMyData();
    // Four of the five balls remain, and rows of three need two rows for them: one full, one with
    // a single ball.
    EXPECT_EQ(mine->RowCount(), 2);
    const float h = RowHeight();
    // Each row after the first adds one row height to the panel and half of that to the travel.
    // With one row the terms vanish and leave the 796.5 and 335 seen above.
    EXPECT_FLOAT_EQ(mine->backgroundRectTr->sizeDelta().y, h + 796.5f);
    EXPECT_FLOAT_EQ(mine->moveY, h / 2 + 335);
    EXPECT_FLOAT_EQ(mine->backgroundRectTr->anchoredPosition().y, -(h / 2 + 335));
    EXPECT_FLOAT_EQ(listHeight(), 2 * h);  // the taller panel shows a second row
    EXPECT_EQ(mine->SelectedBallId, "ball_default");  // nothing equipped
}

TEST_F(BallList, StatLinesSkipEmptyAndZeroValues) {
    World::Scope scope(world);
    auto [values, keys] = BallCellView::StatTexts(world, "ball_wind");
    // Values and keys are two separate texts whose lines must match up. DISTANCE is dropped from
    // both, otherwise the remaining lines would no longer stand side by side.
    EXPECT_EQ(values, "+30 %\r\n+5 SEC");
    EXPECT_EQ(keys, "WIND\r\nTIME");
}

TEST_F(BallList, TheOpponentsUsedUpBallLeavesOneEntryAndAnEmptyListHides) {
    World::Scope scope(world);
    list->SetupOtherPlayerTemplate({"ball_default", "ball_wind", "ball_wind", "kit_unknown"},
                                   "ball_wind");
    EXPECT_EQ(list->otherScroller->SelectedBallId, "ball_wind");
    // With the unknown id there would be four cells and two rows; three known ones fit into one.
    EXPECT_EQ(list->otherScroller->RowCount(), 1);  // the unknown id is left out
    list->RemoveOtherUseBall("ball_wind");
    // Just one of the two equal entries goes. The unknown id is still in this list, since it is
    // left out only when the rows are made.
    EXPECT_EQ(list->GetListOtherItemId(),
              (std::vector<std::string>{"ball_default", "ball_wind", "kit_unknown"}));
    // The selection falls back to the default ball although one ball_wind remains.
    EXPECT_EQ(list->otherScroller->SelectedBallId, "ball_default");
    list->RemoveOtherUseBall("");
    // An empty id matches no entry, so the list keeps its size.
    EXPECT_EQ(list->GetListOtherItemId().size(), 3u);
    list->SetupOtherPlayerTemplate({}, "");
    EXPECT_FALSE(list->otherScroller->gameObject().activeSelf());
}

TEST_F(BallList, TheLastUseSwitchesToTheDefaultBallAnEarlierOneOnlyCounts) {
    World::Scope scope(world);
    inventory->balls = {{"ball_default", "Ball", 0}, {"ball_wind", "WIND", 2}};
    list->OnUpdateTemplate(true);
    list->myScroller->LoadMyData();
    list->OnUpdateBallList("ball_wind");  // one use left
    // The inventory still reports uses for the ball, so nothing is equipped in its place.
    EXPECT_EQ(catalog->equipped, "");
    inventory->balls[1].remainingUses = 0;
    // The inventory now reports zero uses. This call reads that, equips the default ball through
    // the catalog and moves the list's selection along with it.
    list->OnUpdateBallList("ball_wind");
    EXPECT_EQ(catalog->equipped, "ball_default");
    EXPECT_EQ(list->myScroller->SelectedBallId, "ball_default");
    list->OnUpdateBallList("ball_default");  // the default ball is never counted
    EXPECT_EQ(catalog->equipped, "ball_default");
}
