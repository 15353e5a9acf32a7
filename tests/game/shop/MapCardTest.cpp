#include <gtest/gtest.h>

#include "game/shop/MapUIView.h"

using Vantor::UI::MapUIView;

namespace {

// A started minute counts; 60 minutes carry into the hours.
TEST(MapCardTimer, ShowsHoursAndStartedMinutes) {
    struct Case {
        long long seconds;
        int hours, minutes;
    };
    const Case cases[] = {
        {5 * 60 + 1, 0, 6}, {59 * 60 + 30, 1, 0}, {2 * 3600 + 10 * 60 + 59, 2, 10},
        {0, 0, 0},          {20, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto [h, m] = MapUIView::TimerParts(c.seconds);
        EXPECT_EQ(h, c.hours);
        EXPECT_EQ(m, c.minutes);
    }
}

}  // namespace

#include <set>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/UITip.h"
#include "game/texts/LanguageManager.h"

namespace {

// Every tip the label shows is one of TIP_1 to TIP_20, and over many showings all of them.
TEST(HomeTip, ShowsOneOfTheTwentyTips) {
    Engine::World world;
    world.log.echoToStderr = false;
    Engine::World::Scope scope(world);
    LanguageManager::Instance()->Setup(SystemLanguage::English);
    std::set<std::string> tips;
    for (int i = 1; i <= 20; ++i)
        tips.insert(LanguageManager::Instance()->GetPopupText("TIP_" + std::to_string(i)));
    ASSERT_EQ(tips.size(), 20u);
    Engine::GameObject* g = Engine::CreateUiObject(world, "Tip");
    auto* text = g->AddComponent<Engine::Text>();
    auto* tip = g->AddComponent<Vantor::UI::UITip>();
    tip->text = text;  // after the tip's first enable, as a scene builds it
    world.Step(1.f / 60.f);
    EXPECT_TRUE(tips.count(text->text)) << "the first showing has no tip: " << text->text;
    std::set<std::string> shown;
    for (int i = 0; i < 400; ++i) {
        g->SetActive(false);
        g->SetActive(true);
        ASSERT_TRUE(tips.count(text->text)) << text->text;
        shown.insert(text->text);
    }
    EXPECT_EQ(shown.size(), 20u);
}

}  // namespace

#include "engine/input/Input.h"
#include "game/shop/SlotInfoButton.h"

namespace {

// The first tap shows the bubble with the count; a tap while shown does
// nothing; the next press anywhere hides it.
TEST(SlotInfo, TheBubbleShowsUntilTheNextPress) {
    Engine::World world;
    world.log.echoToStderr = false;
    Engine::World::Scope scope(world);
    Engine::GameObject* button = Engine::CreateUiObject(world, "Info");
    Engine::GameObject* bubble = Engine::CreateUiObject(world, "Bubble", button);
    auto* text = bubble->AddComponent<Engine::Text>();
    text->text = "Win {0} games";
    bubble->SetActive(false);
    auto* info = button->AddComponent<Vantor::UI::SlotInfoButton>();
    info->talkObj = bubble;
    info->infoText = text;
    info->winningCount = 3;
    info->OnButtonClick();
    world.Step(1.f / 60);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(text->text, "Win 3 games");
    info->winningCount = 5;
    info->OnButtonClick();  // shown: nothing
    EXPECT_EQ(text->text, "Win 3 games");
    world.Step(1.f / 60);
    EXPECT_TRUE(bubble->activeSelf());
    world.GetSystem<Engine::Input>().PointerDown(0, {10, 10});
    world.Step(1.f / 60);
    EXPECT_FALSE(bubble->activeSelf());
    world.GetSystem<Engine::Input>().PointerUp(0, {10, 10});
    world.Step(1.f / 60);
    EXPECT_FALSE(bubble->activeSelf());
}

}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/account/PlayerData.h"
#include "game/shop/MenuEnhancedScroller.h"

namespace {

// The mode menu lists the rows of its kind as cards; a chosen card is only
// logged; a reload keeps the view one row before the first shown.
TEST(ModeMenu, ListsItsKindAndLogsTheChoice) {
    Engine::World world;
    world.log.echoToStderr = false;
    world.log.StartCapture();
    Engine::World::Scope scope(world);
    PlayerData* player = PlayerData::Instance();
    for (int i = 0; i < 8; ++i)
        player->proMenuUIDatas.push_back(
            {"Pro " + std::to_string(i), "run" + std::to_string(i), ""});
    player->championMenuUIDatas.push_back({"Champion", "champ", ""});
    Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* view = Engine::CreateUiObject(world, "Menu", canvas);
    view->GetComponent<Engine::RectTransform>()->SetSizeDelta({1000, 300});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->vertical = false;
    scroll->content =
        Engine::CreateUiObject(world, "Content", view)->GetComponent<Engine::RectTransform>();
    auto* list = view->AddComponent<Engine::RecycledList>();
    list->scrollDirection = Engine::RecycledList::Direction::Horizontal;
    Engine::GameObject* templates = world.CreateGameObject("Templates");
    templates->SetActive(false);
    Engine::GameObject* cellObj = Engine::CreateUiObject(world, "Cell", templates);
    cellObj->GetComponent<Engine::RectTransform>()->SetSizeDelta({300, 300});
    auto* cellTemplate = cellObj->AddComponent<Vantor::UI::MenuCellView>();
    cellTemplate->titleText = cellObj->AddComponent<Engine::Text>();
    auto* menu = view->AddComponent<Vantor::UI::MenuEnhancedScroller>();
    menu->scroller = list;
    menu->cellViewPrefab = cellTemplate;
    world.Step(1.f / 60);
    ASSERT_EQ(menu->_data.size(), 8u);
    auto* first = static_cast<Vantor::UI::MenuCellView*>(list->GetCellViewAtDataIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "[Menu] Pro 0");
    EXPECT_EQ(first->titleText->text, "Pro 0");
    first->OnSelected();
    EXPECT_EQ(world.log.Count("MenuData Pro 0 run0"), 1u);
    list->JumpToDataIndex(4);
    world.Step(1.f / 60);
    menu->LoadData();
    EXPECT_EQ(list->StartDataIndex(), 3);
    menu->viewType = Vantor::UI::MenuEnhancedScroller::eViewType::champion;
    menu->LoadData();
    EXPECT_EQ(menu->_data.size(), 1u);
}

}  // namespace

#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "tests/common/SourceTree.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

// A quick match is played on a map the host draws among those the player may enter: its
// card shows the fees and rewards that map may come with, not the quick-match row's zeros.
class QuickMatchCardTest : public ShopTest::ShopFixture {};

TEST_P(QuickMatchCardTest, ShowsTheFeesAndRewardsOfTheMapsItMayBePlayedOn) {
    Start();
    ContentRoot::Set(*world, SourceContent());
    player->LoadMapUIDatas();
    const std::vector<MapUIData>& rows = player->mapUIDatas;
    auto index = [&](auto is) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (is(rows[i])) return static_cast<int>(i);
        return -1;
    };
    const int quick = index([](const MapUIData& r) { return r.gameType == EGameType::QuickMatch; });
    const int palm = index([](const MapUIData& r) { return r.enterTeeName == "PalmPoint"; });
    ASSERT_GE(quick, 0);
    ASSERT_GE(palm, 0);
    auto card = [&](int row) {
        Engine::GameObject* g = Engine::CreateUiObject(*world, "Card", canvas);
        auto* view = g->AddComponent<MapUIView>();
        view->mapUIIndex = row;
        for (auto* label : {&view->textReward, &view->textEntryfee}) {
            Engine::GameObject* t = Engine::CreateUiObject(*world, "Amount", g);
            t->GetComponent<Engine::RectTransform>()->SetSizeDelta({210, 70});
            *label = t->AddComponent<Engine::Text>();
            (*label)->fontSize = 52;
        }
        return view;
    };
    MapUIView* view = card(quick);
    struct Case {
        int score, coins;
        const char *fee, *reward;
    };
    const Case cases[] = {
        {0, 6000, "100", "200"},  // a new player: the first map only
        {250, 1000, "100~500", "200~1000"},
        {250, 400, "100~300", "200~600"},  // the coins rule out the dearer map
        {5000, 1000000, "100~50000", "200~100000"},
        {0, 50, "100", "200"},  // nothing to enter yet: what the first map asks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " points, " << c.coins << " coins");
        player->playerInfoData.score = c.score;
        player->Coin = c.coins;
        view->UpdateMapUI(EGameType::Multiplay);
        EXPECT_EQ(view->textEntryfee->text, c.fee);
        EXPECT_EQ(view->textReward->text, c.reward);
        // What the host's draws for this player charge and pay lies within what the card says.
        std::set<int> fees, rewards;
        for (int i = 0; i < 300; ++i) {
            const std::string name = player->GetEnterTeeName(c.score, c.coins);
            for (const MapUIData& r : rows)
                if (!name.empty() && r.name == name) {
                    fees.insert(r.entryfee);
                    rewards.insert(r.reward);
                }
        }
        if (fees.empty()) continue;
        auto span = [](const std::set<int>& s) {
            return *s.begin() == *s.rbegin()
                       ? std::to_string(*s.begin())
                       : std::to_string(*s.begin()) + "~" + std::to_string(*s.rbegin());
        };
        EXPECT_EQ(span(fees), c.fee);
        EXPECT_EQ(span(rewards), c.reward);
    }
    // A chosen map's card shows its own fee and reward.
    MapUIView* palmPoint = card(palm);
    palmPoint->UpdateMapUI(EGameType::Multiplay);
    EXPECT_EQ(palmPoint->textEntryfee->text, "100");
    EXPECT_EQ(palmPoint->textReward->text, "200");
}

INSTANTIATE_TEST_SUITE_P(InProcess, QuickMatchCardTest, testing::Values(BackendPaths::Path::InProcess),
                         BackendPaths::PathName);

}  // namespace
