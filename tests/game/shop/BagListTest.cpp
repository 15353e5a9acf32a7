// The bag list over a small hand-made catalog and inventory, without a back-end: its
// sections and rows, the cell values and looks, the equipped mark, a tap on an item, the
// jump to a section, and a long list on recycled cells.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/CellViewRow.h"
#include "game/shop/CellViewTitle.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/EndShopData.h"
#include "game/shop/ShopEnhancedScroller.h"
#include "game/shop/TitleShopData.h"
#include "game/shop/UIMyBag.h"
#include "game/texts/LanguageManager.h"
#include "services/backend/TimeText.h"
#include "tests/game/shop/ShopCanvas.h"

namespace {

using E = ItemDefine::ECategory;
using Services::CatalogItem;
using Services::ItemInstance;
using Vantor::UI::UIMyBag;

CatalogItem Item(const std::string& id, const std::string& cls, const std::string& custom) {
    CatalogItem c;
    c.itemId = id;
    c.itemClass = cls;
    c.displayName = id;
    c.customData = custom;
    return c;
}

ItemInstance Held(const std::string& id, const std::string& cls, std::optional<int> uses = {},
                  std::map<std::string, std::string> custom = {}) {
    static int serial = 0;
    ItemInstance i;
    i.itemId = id;
    i.itemClass = cls;
    i.displayName = id;
    i.itemInstanceId = "inst-" + std::to_string(++serial);
    i.remainingUses = uses;
    i.customData = std::move(custom);
    return i;
}

constexpr const char* kDriver = R"({"grade":"t3","imagename":"img_driver","maxul":"5",
    "ulcount-1":"2","ulcount-3":"10","ulcount-5":"20"})";

class BagListTest : public testing::Test {
protected:
    void SetUp() override {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        player = PlayerData::Instance();
        archive = InventoryArchive::Instance();
        std::vector<CatalogItem> catalog = {
            Item("Ball-Default", "ball", R"({"grade":"t1","DefaultBall":"x"})"),
            Item("Ball-Red", "ball", R"({"grade":"t2","imagename":"img_ball"})"),
            Item("Tee-A", "golftee", R"({"grade":"t2"})"),
        };
        for (int i = 0; i < 5; ++i) catalog.push_back(Item("Driver-" + std::to_string(i), "driver", kDriver));
        player->SetCatalogItems(catalog);
        canvas = ShopTest::MakeCanvas(world);
    }
    void Build() {
        bag = UIMyBag::Build(world, canvas);
        Step(3);
        list = bag->bagScroller.Get();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    }
    void Add(const ItemInstance& i) { ASSERT_TRUE(archive->AddItem(i)); }
    // The record list as a line: T(title) R<cells> E.
    std::string Shape() const {
        std::string out;
        for (const auto& r : list->_data) {
            if (auto* t = dynamic_cast<TitleShopData*>(r.get()))
                out += "T(" + t->title + ")";
            else if (auto* row = dynamic_cast<RowShopData*>(r.get()))
                out += "R" + std::to_string(row->listGroup.size());
            else if (dynamic_cast<EndShopData*>(r.get()))
                out += "E";
            out += " ";
        }
        return out;
    }
    const RowShopData* RowOf(E category, size_t n = 0) const {
        for (const auto& r : list->_data)
            if (auto* row = dynamic_cast<RowShopData*>(r.get()); row && row->eCategory == category)
                if (n-- == 0) return row;
        return nullptr;
    }
    CellViewRow* ShownRow(E category) {
        for (Engine::ListCellView* c : list->scroller->ActiveCellViews())
            if (auto* row = dynamic_cast<CellViewRow*>(c))
                if (row->GetRowShopData() && row->GetRowShopData()->eCategory == category)
                    return row;
        return nullptr;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& g) { return g && g->activeSelf(); }

    Engine::World world;
    Engine::World::Scope scope{world};
    PlayerData* player = nullptr;
    InventoryArchive* archive = nullptr;
    Engine::GameObject* canvas = nullptr;
    UIMyBag* bag = nullptr;
    ShopEnhancedScroller* list = nullptr;
};

// Drivers, balls, caddies, golf tees; four cells a row; an empty category keeps one row
// of empty places between its title and end.
TEST_F(BagListTest, SectionsInOrderWithRowsOfFour) {
    for (int i = 0; i < 5; ++i) Add(Held("Driver-" + std::to_string(i), "driver", 1));
    Add(Held("Ball-Default", "ball"));
    Add(Held("Ball-Red", "ball", 7));
    Add(Held("Tee-A", "golftee", 3));
    Build();
    EXPECT_EQ(Shape(),
              "T(DRIVERS) R4 R1 E T(BALLS) R2 E T(CADDIES) R0 E T(GOLF TEE) R1 E ");
    EXPECT_EQ(RowOf(E::driver, 1)->listGroup[0].id, 4);  // the inventory position
    // The empty caddie row shows only empty places, without badges.
    list->GotoIndex("CADDIES");
    Step(2);
    CellViewRow* empty = nullptr;
    for (Engine::ListCellView* c : list->scroller->ActiveCellViews())
        if (auto* row = dynamic_cast<CellViewRow*>(c))
            if (row->GetRowShopData() && row->GetRowShopData()->listGroup.empty()) empty = row;
    ASSERT_NE(empty, nullptr);
    for (const auto& place : empty->listGroup) {
        EXPECT_TRUE(Shown(place.empty));
        EXPECT_FALSE(Shown(place.badge));
        EXPECT_FALSE(Shown(place.use));
    }
}

// A driver's count, bar and upgrade-ready mark by its level, copies and the catalog's top
// level; a driver without a level is level 1.
TEST_F(BagListTest, DriverCellsShowTheUpgradeProgress) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> custom;
        int uses;
        std::string count;
        float fill;
        int level;
        bool ready;
    };
    const Case cases[] = {
        {"level 3, short of copies", {{"ul", "3"}}, 4, "4/10", 0.4f, 3, false},
        {"level 3, enough copies", {{"ul", "3"}}, 12, "12/10", 1.2f, 3, true},
        {"top level", {{"ul", "5"}}, 12, "12", 0.6f, 5, false},
        {"no level", {}, 1, "1/2", 0.5f, 1, false},
        {"unreadable level", {{"ul", "x3"}}, 2, "2/2", 1.f, 1, true},
    };
    int n = 0;
    for (const Case& c : cases) Add(Held("Driver-" + std::to_string(n++), "driver", c.uses, c.custom));
    Build();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const RowShopDataGroup& g = RowOf(E::driver, i / 4)->listGroup[i % 4];
        EXPECT_TRUE(g.upgrade);
        EXPECT_EQ(g.count, cases[i].count);
        EXPECT_FLOAT_EQ(g.upgradecount, cases[i].fill);
        EXPECT_EQ(g.upgradelevel, cases[i].level);
        EXPECT_EQ(g.upgradeenable, cases[i].ready);
    }
    // As drawn: the first cell's count, level and a bar filled to 0.4.
    CellViewRow* row = ShownRow(E::driver);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->listGroup[0].count->text, "4/10");
    EXPECT_EQ(row->listGroup[0].upgradelevel->text, "3");
    EXPECT_FLOAT_EQ(row->listGroup[0].upgradecount->fillAmount(), 0.4f);
    EXPECT_FALSE(Shown(row->listGroup[0].upgradeenable));
    EXPECT_TRUE(Shown(row->listGroup[1].upgradeenable));
}

// The default ball is unlimited: named "BALL" it keeps the normal look without its count,
// otherwise it takes the unlimited look; the equipped ball carries the only "use" mark.
TEST_F(BagListTest, BallLooksAndTheEquippedMark) {
    ItemInstance plain = Held("Ball-Default", "ball");
    plain.displayName = "BALL";
    ItemInstance renamed = Held("Ball-Default", "ball");
    renamed.displayName = "Starter";
    Add(plain);
    Add(Held("Ball-Red", "ball", 7));
    Build();
    player->SetSelectItemId(E::ball, "Ball-Red", false);
    list->LoadData();
    Step(2);
    CellViewRow* row = ShownRow(E::ball);
    ASSERT_NE(row, nullptr);
    const auto& def = row->listGroup[0];
    EXPECT_TRUE(Shown(def.initCardGroup));
    EXPECT_FALSE(Shown(def.unlimitCardGroup));
    EXPECT_FALSE(def.count->gameObject().activeSelf());
    EXPECT_TRUE(Shown(def.unlimited));
    const auto& red = row->listGroup[1];
    EXPECT_TRUE(red.count->gameObject().activeSelf());
    EXPECT_EQ(red.count->text, "x7");
    EXPECT_FALSE(Shown(red.unlimited));
    EXPECT_FALSE(Shown(def.use));
    EXPECT_TRUE(Shown(red.use));
    EXPECT_FALSE(Shown(row->listGroup[2].use));

    // Equipping another ball moves the mark without a rebuild.
    player->SetSelectItemId(E::ball, "Ball-Default", false);
    list->UpdateCellViewSelected();
    EXPECT_TRUE(Shown(def.use));
    EXPECT_FALSE(Shown(red.use));

    // Another name: the unlimited look.
    archive->ClearAll();
    Add(renamed);
    list->LoadData();
    Step(2);
    row = ShownRow(E::ball);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Shown(row->listGroup[0].initCardGroup));
    EXPECT_TRUE(Shown(row->listGroup[0].unlimitCardGroup));
    EXPECT_EQ(row->listGroup[0].bgImage->sprite, row->unlimitBGSprite);
}

// A tap on a new item clears its badge in the cell at once and opens its popup; a tap on an
// empty place does nothing.
TEST_F(BagListTest, TappingANewItemClearsItsBadgeAndOpensItsPopup) {
    ItemInstance red = Held("Ball-Red", "ball", 7);
    Add(red);
    archive->AddBadge(red);
    Build();
    CellViewRow* row = ShownRow(E::ball);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(row->listGroup[0].badge));
    auto* popup = bag->ballPopup.Get();
    ASSERT_NE(popup, nullptr);
    row->OnSelected(3);  // empty
    EXPECT_FALSE(popup->IsDisplayed());
    row->OnSelected(0);
    EXPECT_FALSE(Shown(row->listGroup[0].badge));
    EXPECT_FALSE(archive->IsBadge(red));
    ASSERT_TRUE(bag->selectitemInstance);
    EXPECT_EQ(bag->selectitemInstance->itemId, "Ball-Red");
    EXPECT_TRUE(popup->IsDisplayed());
    ASSERT_TRUE(popup->select_catalogItem);
    EXPECT_EQ(popup->select_catalogItem->itemId, "Ball-Red");
}

// A thousand balls scroll by on a handful of cells; a section jump lands on its title.
TEST_F(BagListTest, AThousandItemsScrollOnRecycledCells) {
    // Straight into the held list: adding one by one sorts the list each time.
    for (int i = 0; i < 1000; ++i) archive->listBalls.push_back(Held("Ball-Red", "ball", i + 1));
    Add(Held("Tee-A", "golftee", 3));
    Build();
    ASSERT_EQ(list->_data.size(), 3u + (1 + 250 + 1) + 3 + 3);  // driver, ball, caddie, tee
    Engine::RecycledList& l = *list->scroller;
    const size_t shown = l.ActiveCellViews().size();
    EXPECT_GT(shown, 2u);
    EXPECT_LT(shown, 12u);
    for (float at = 0; at <= 1.f; at += 0.05f) {
        l.SetScrollPosition(at * l.ScrollSize());
        Step(1);
        EXPECT_LE(l.ActiveCellViews().size() + static_cast<size_t>(l.PooledCount()), 30u);
    }
    EXPECT_TRUE(list->GotoIndex("GOLF TEE"));
    Step(2);
    int tee = -1;
    for (size_t i = 0; i < list->_data.size(); ++i)
        if (auto* t = dynamic_cast<TitleShopData*>(list->_data[i].get()); t && t->title == "GOLF TEE")
            tee = static_cast<int>(i);
    // Near the end the list stops at its last cell: the title is in view.
    EXPECT_LE(l.StartDataIndex(), tee);
    EXPECT_GE(l.EndDataIndex(), tee);
    EXPECT_TRUE(list->GotoIndex("BALLS"));
    Step(2);
    // The title rests where the first one does at the list's start, below the top room.
    EXPECT_LE(l.StartDataIndex(), 3);
    EXPECT_FLOAT_EQ(l.CellOffset(3) - l.ScrollPosition(), l.CellOffset(0));
    EXPECT_FALSE(list->GotoIndex("TIME"));
    EXPECT_EQ(RowOf(E::ball, 249)->listGroup[3].count, "x1000");
}

TEST(BagCountdown, TextsByTimeLeft) {
    using std::chrono::seconds;
    struct Case {
        long long left;
        const char* day;
        const char* hourMin;
    };
    const Case cases[] = {
        {30, "", "0h1m"},
        {5 * 3600 + 20 * 60, "", "5h20m"},
        {3599, "", "0h59m"},
        {24 * 3600, "D-1", ""},
        {47 * 3600, "D-1", ""},
        {72 * 3600 + 5, "D-3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const auto text = CellViewRow::CountdownText(seconds(c.left));
        EXPECT_EQ(text.day, c.day);
        EXPECT_EQ(text.hourMin, c.hourMin);
    }
}

}  // namespace
