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
