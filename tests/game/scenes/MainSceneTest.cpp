#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/account/AccountShop.h"
#include "game/account/BackendConnection.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/account/SocialScreens.h"
#include "engine/ui/Button.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/TurnInfo.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/AccountSetup.h"
#include "game/scenes/CourseScene.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainScene.h"
#include "game/shop/CarouselView.h"
#include "game/shop/CompanyPopup.h"
#include "game/shop/DailyRewardController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/RewardScreens.h"
#include "game/shop/FreeBox.h"
#include "game/shop/FriendMatchPopup.h"
#include "game/shop/HomeRewardPanel.h"
#include "game/shop/LoginPopup.h"
#include "game/shop/LogoScreen.h"
#include "game/shop/MapUIView.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/RewardBox.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/shop/SlotInfoButton.h"
#include "game/shop/UIAchivement.h"
#include "game/shop/MenuCellView.h"
#include "game/shop/UIHome.h"
#include "game/shop/UIMailBox.h"
#include "game/shop/UIMatch.h"
#include "game/shop/UIMyBag.h"
#include "game/shop/ShopEnhancedScroller.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/shop/UISideMenuTop.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/UIRewardScreen.h"
#include "services/device/DesktopDevice.h"
#include "services/relay/LocalRelay.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

using namespace Vantor;
using Engine::Vector2;
using Engine::World;
using UI::UISideMenuBottom;

namespace {

constexpr float kFrame = 1.f / 60.f;

// One device on the main scene, on the virtual clock, with its data folder
// kept across a restart.
struct Device {
    explicit Device(const std::filesystem::path& folder, MainScene::Options options = {})
        : world(World::Options{"device", folder.string()}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        ContentRoot::Set(world, SourceContent());
        MainScene::Register(world, options);
        world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        Step(2);
    }
    ~Device() { world.prefs().Save(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame) + 1); }
    InterfaceManager* Screens() { return InterfaceManager::InstanceOrNull(); }
    UISideMenuBottom* Bar() {
        return Screens()->GetUIComponent<UISideMenuBottom>("sideMenuBottom");
    }
    UI::UIHome* Home() { return Screens()->GetUIComponent<UI::UIHome>("home"); }
    UI::UIMatch* Match() { return Screens()->GetUIComponent<UI::UIMatch>("match"); }
    UI::NoticePopup* Notice() { return Screens()->GetPopupComponent<UI::NoticePopup>(); }
    std::string NoticeText() {
        UI::NoticePopup* n = Notice();
        return n && n->IsDisplayed() ? n->GetMessage() : std::string("(none)");
    }
    float X(int position) { return Bar()->ScreenAt(position)->RectTr()->anchoredPosition().x; }
    // A drag by a finger, one move per frame, then its release.
    void Drag(Vector2 from, std::vector<Vector2> moves) {
        Engine::Input& input = world.GetSystem<Engine::Input>();
        input.PointerDown(1, from);
        Step(1);
        for (Vector2 m : moves) {
            input.PointerMove(1, m);
            Step(1);
        }
        input.PointerUp(1, moves.empty() ? from : moves.back());
        Step(1);
    }

    World world;
    World::Scope scope{world};
};

struct MainSceneTest : ::testing::Test {
    std::filesystem::path folder = MakeTempFolder();
};

// A drag becomes a swipe after 50 pixels sideways within 20 of its start height;
// the screens follow the finger and a release past 425 switches one tab.
TEST_F(MainSceneTest, SwipesSwitchTabsByTheThresholds) {
    Device d(folder);
    ASSERT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::HomeIndex);
    const Vector2 start{540, 1400};  // over the home tab's sky, away from its buttons
    struct Case {
        const char* what;
        std::vector<Vector2> moves;
        int tab;
    };
    const Case cases[] = {
        {"49 pixels is no swipe", {{540 + 49, 1400}}, UISideMenuBottom::HomeIndex},
        {"50 pixels but 21 off the line is none", {{540 + 50, 1421}}, UISideMenuBottom::HomeIndex},
        {"released at 425 comes back",
         {{540 + 50, 1400}, {540 + 425, 1400}},
         UISideMenuBottom::HomeIndex},
        {"released at 426 goes to the bag",
         {{540 + 50, 1400}, {540 + 426, 1400}},
         UISideMenuBottom::BagIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.Drag(start, c.moves);
        d.Seconds(0.4f);
        EXPECT_EQ(d.Bar()->displayedIndex, c.tab);
        EXPECT_NEAR(d.X(d.Bar()->displayedIndex), 0, 0.01f);
    }
    // Once started, the vertical band no longer matters: a swipe from the bag to home.
    d.Drag(start, {{540 - 60, 1400}, {540 - 500, 1600}});
    d.Seconds(0.4f);
    EXPECT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::HomeIndex);
    // The other screens rest beside it, left and right.
    EXPECT_LT(d.X(UISideMenuBottom::BagIndex), -500);
    EXPECT_GT(d.X(UISideMenuBottom::ShopIndex), 500);
    // Dragging right on the bag moves nothing.
    d.Bar()->OnBagButtonClick();
    d.Seconds(0.4f);
    d.Drag(start, {{540 + 60, 1400}, {540 + 600, 1400}});
    d.Seconds(0.4f);
    EXPECT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::BagIndex);
    EXPECT_NEAR(d.X(UISideMenuBottom::BagIndex), 0, 0.01f);
}

// The back key: from another tab home; on home the quit question.
TEST_F(MainSceneTest, TheBackKeyGoesHomeThenAsksToQuit) {
    Device d(folder);
    d.Bar()->OnShopButtonClick();
    d.Seconds(0.4f);
    d.world.GetSystem<Engine::Input>().PressBackKey();
    d.Seconds(0.4f);
    EXPECT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::HomeIndex);
    EXPECT_EQ(d.NoticeText(), "(none)");
    // An open map panel closes first.
    d.Home()->SetActiveMapUI();
    EXPECT_TRUE(d.Home()->IsDisplayedMapScroll());
    d.world.GetSystem<Engine::Input>().PressBackKey();
    d.Step(2);
    EXPECT_FALSE(d.Home()->IsDisplayedMapScroll());
    EXPECT_EQ(d.NoticeText(), "(none)");
    d.world.GetSystem<Engine::Input>().PressBackKey();
    d.Step(2);
    EXPECT_EQ(d.NoticeText(), "Quit the game?");
}

// Tapping 1-vs-1 cards: the lock rule decides, and its notice says why.
TEST_F(MainSceneTest, ALockedMapSaysWhyAndAnOpenOneGoesToTheMatchScreen) {
    Device d(folder);
    PlayerData* player = PlayerData::Instance();
    d.Home()->SetActiveMapUI();
    auto& cards = d.Home()->mapUIViews;
    auto row = [&](const char* name) {
        for (size_t i = 0; i < player->mapUIDatas.size(); ++i)
            if (player->mapUIDatas[i].enterTeeName == name) return static_cast<int>(i);
        ADD_FAILURE() << name;
        return 0;
    };
    // Score short: the score notice, and the card shows the score needed.
    player->playerInfoData.score = 100;
    d.Home()->OnUpdateMapLock();
    ASSERT_TRUE(cards[row("AngelMounds")]->isLock);
    EXPECT_EQ(cards[row("AngelMounds")]->textEntryrestrictionspoint->text, "200 +");
    d.Home()->On1vs1(row("AngelMounds"));
    EXPECT_EQ(d.NoticeText(), "More than 200 score");
    d.Notice()->Hide(false);
    // Enough score, too few coins: the entry-fee notice.
    player->playerInfoData.score = 200;
    player->Coin = 10;
    d.Home()->On1vs1(row("AngelMounds"));
    EXPECT_EQ(d.NoticeText(), "ENTRY FEE : 500");
    d.Notice()->Hide(false);
    // A fee map the player cannot afford stays silent: its card shows the lock.
    d.Home()->OnUpdateMapLock();
    EXPECT_TRUE(cards[row("PalmPoint")]->isLock);
    d.Home()->On1vs1(row("PalmPoint"));
    EXPECT_EQ(d.NoticeText(), "(none)");
    EXPECT_FALSE(d.Match()->gameObject().activeSelf());
    // An open map: the fee is kept, the choice saved, and the match screen follows the panel.
    cards[row("PracticeRange")]->OnClick();
    EXPECT_EQ(d.Screens()->Data().selectedTeeName, "PracticeRange");
    EXPECT_EQ(player->CurrentEntryFee, 0);
    d.Seconds(0.35f);
    EXPECT_TRUE(d.Match()->gameObject().activeSelf());
    EXPECT_EQ(d.world.prefs().GetInt("NewMap", 0), 1);
}

// A challenge card counts down to its box time and opens when it is reached.
TEST_F(MainSceneTest, AChallengeCardCountsDownItsLock) {
    Device d(folder);
    PlayerData* player = PlayerData::Instance();
    auto now = std::chrono::system_clock::from_time_t(1'700'000'000);
    player->utcNow = [&now] { return now; };
    player->dicShotOutBoxUpdateTimes["MovingBalloonBox-UpdateTime"] =
        now + std::chrono::minutes(65) + std::chrono::seconds(10);
    d.Home()->SetActiveSingleMapUI();
    UI::MapUIView* card = d.Home()->singleUIViews[1].Get();
    ASSERT_EQ(player->singleMapUIData[1].entryfeeCheck, EEntryfeeCheck::MovingBalloon);
    d.Step(1);
    EXPECT_TRUE(card->isLock);
    EXPECT_EQ(card->textTimer->text, "1H:05M");
    EXPECT_TRUE(card->gameObjectLock->activeSelf());
    // The locked card's tap tells when it opens.
    card->OnClick();
    EXPECT_EQ(d.NoticeText(), "NEXT\n1H:05M");
    d.Notice()->Hide(false);
    now += std::chrono::minutes(65) + std::chrono::seconds(10);
    d.Step(1);
    EXPECT_FALSE(card->isLock);
    EXPECT_TRUE(card->gameObjectEntryfee->activeSelf());
}

// The mode menu's cards act: the two rules set the toggle, a 1-vs-1 row's card
// enters that row as its map card does.
TEST_F(MainSceneTest, TheModeMenuSetsTheRuleOrEntersItsRow) {
    Device d(folder);
    auto card = [&](const std::string& runMode) -> UI::MenuCellView* {
        for (UI::MenuCellView* c : d.world.FindObjectsOfType<UI::MenuCellView>())
            if (c->_data.runMode == runMode) return c;
        ADD_FAILURE() << "no mode card " << runMode;
        return nullptr;
    };
    Engine::Toggle* longHit = d.Home()->toggleLongHit.Get();
    ASSERT_FALSE(longHit->isOn());
    struct Case {
        const char* runMode;
        bool longHitAfter;
    };
    for (const Case& c : {Case{"LongHit", true}, Case{"LongHit", true}, Case{"AddOn", false}}) {
        SCOPED_TRACE(c.runMode);
        ASSERT_TRUE(card(c.runMode));
        card(c.runMode)->OnSelected();
        EXPECT_EQ(longHit->isOn(), c.longHitAfter);
    }
    card("Quick Match")->OnSelected();
    d.Seconds(0.35f);
    EXPECT_TRUE(d.Match()->gameObject().activeSelf());
    EXPECT_TRUE(NetworkManager::Instance()->IsQuickMatch());
}

// The 1-vs-1 panel's reward button opens the list of what each paid map costs and pays,
// and "All In"; a second tap closes it.
TEST_F(MainSceneTest, TheRewardButtonListsEachPaidMapsFeeAndReward) {
    Device d(folder);
    UI::UIHome* home = d.Home();
    home->SetActiveMapUI();
    Engine::GameObject* button = home->multiMapUICanvas->gameObject().Find("MatchReward");
    ASSERT_NE(button, nullptr);
    UI::UIPopup* list = home->matchRewardPopup.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsDisplayed());
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    d.Step(1);
    EXPECT_TRUE(list->IsDisplayed());
    // Each row: the map's name, its fee, its reward.
    std::vector<std::string> rows;
    std::vector<Engine::Text*> texts = list->gameObject().GetComponentsInChildren<Engine::Text>();
    for (size_t i = 0; i + 2 < texts.size(); ++i)
        if (texts[i]->gameObject().name == "Name" && !texts[i]->text.empty())
            rows.push_back(texts[i]->text + " " + texts[i + 1]->text + " " + texts[i + 2]->text);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front(), "PalmPoint 100 200");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Discovery 300 600"), 1);
    EXPECT_EQ(rows.back().rfind("All In ", 0), 0u) << rows.back();
    for (const std::string& row : rows) {
        EXPECT_EQ(row.rfind("Quick Match", 0), std::string::npos);
        EXPECT_EQ(row.rfind("PracticeRange", 0), std::string::npos);  // nothing to pay or win
    }
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    d.Step(1);
    EXPECT_FALSE(list->IsDisplayed());
}

// After a won match the home tab offers the newbie packs once, unless both are bought;
// the Facebook link shows unless the account signed in with it.
TEST_F(MainSceneTest, TheNewbieOfferShowsOnceAfterAWinAndTheFacebookLinkUnlessLinked) {
    Device d(folder);
    PlayerData* player = PlayerData::Instance();
    struct Case {
        int todayWin;
        bool bought1, bought2;
        bool offered;
        int todayWinAfter;
    };
    const Case cases[] = {
        {1, false, false, true, 2}, {1, true, false, true, 2}, {1, true, true, false, 1},
        {0, false, false, false, 0}, {2, false, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.todayWin << c.bought1 << c.bought2);
        d.Home()->popupParent->SetActive(false);
        player->todayWin = c.todayWin;
        player->isBuyNewBie = c.bought1;
        player->isBuyNewBie2 = c.bought2;
        d.Home()->gameObject().SetActive(false);
        d.Home()->gameObject().SetActive(true);
        EXPECT_EQ(d.Home()->popupParent->activeSelf(), c.offered);
        EXPECT_EQ(player->todayWin, c.todayWinAfter);
    }
    // The offer leads to the shop tab.
    player->todayWin = 1;
    player->isBuyNewBie = false;
    d.Home()->ShowNewBieOffer();
    auto* toShop = d.Home()->newBiePopup->Find("Shop")->GetComponent<Engine::Button>();
    toShop->onClick.Invoke();
    d.Seconds(0.4f);
    EXPECT_FALSE(d.Home()->popupParent->activeSelf());
    EXPECT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::ShopIndex);

    EXPECT_TRUE(d.Home()->fbLoginButton->activeSelf());
    player->loginType = ELoginType::Facebook;
    d.Home()->InitFBButton();
    EXPECT_FALSE(d.Home()->fbLoginButton->activeSelf());
}

// A press and its release by a finger where the player sees `target`.
void Tap(Device& d, Engine::GameObject& target) {
    const Vector2 at = target.GetComponent<Engine::RectTransform>()->ScreenRect().center();
    Engine::Input& input = d.world.GetSystem<Engine::Input>();
    input.PointerDown(1, at);
    d.Step(1);
    input.PointerUp(1, at);
    d.Step(1);
}

// The mega deal's tab shows on the home tab's first tick a second in while the deal can be
// bought, slides in from the screen's edge, opens its offer (to the shop) and goes once bought.
TEST_F(MainSceneTest, TheMegaDealTabShowsASecondInUnlessBoughtAndOpensItsOffer) {
    Device d(folder);
    PlayerData* player = PlayerData::Instance();
    auto* panel = d.Home()->GetComponentInChildren<HomeRewardPanel>();
    ASSERT_TRUE(panel && panel->megaDealButton);
    Engine::GameObject* tab = panel->megaDealButton.Get();
    auto* rt = tab->GetComponent<Engine::RectTransform>();
    const float start = rt->anchoredPosition().x;
    player->isBuyMegaDeal = false;
    d.Seconds(0.8f);
    EXPECT_FALSE(tab->activeSelf()) << "before the first second";
    d.Seconds(0.3f);
    ASSERT_TRUE(tab->activeSelf()) << "on the tick a second in";
    d.Seconds(0.7f);
    const float halfWay = rt->anchoredPosition().x;
    d.Seconds(1.f);
    const float in = rt->anchoredPosition().x;
    EXPECT_LT(start, halfWay);
    EXPECT_LT(halfWay, in);
    // Fully on the screen's left edge, clear of the entry buttons.
    const Engine::Rect shown = rt->ScreenRect();
    EXPECT_LT(shown.x, 0.f);
    EXPECT_GT(shown.max().x, 120.f);
    auto* vs = d.Home()->gameObject().Find("1vs1Button");
    ASSERT_NE(vs, nullptr);
    EXPECT_LE(shown.max().x, vs->GetComponent<Engine::RectTransform>()->ScreenRect().x);

    Tap(d, *tab);
    EXPECT_TRUE(d.Home()->popupParent->activeSelf());
    EXPECT_TRUE(d.Home()->megaDealPopup->activeSelf());
    EXPECT_FALSE(d.Home()->newBiePopup->activeSelf());
    d.Home()->megaDealPopup->Find("Shop")->GetComponent<Engine::Button>()->onClick.Invoke();
    d.Seconds(0.4f);
    EXPECT_FALSE(d.Home()->popupParent->activeSelf());
    EXPECT_EQ(d.Bar()->displayedIndex, UISideMenuBottom::ShopIndex);

    // Bought: gone on the next tick, and the wait starts again should it be offered again.
    player->isBuyMegaDeal = true;
    d.Seconds(1.f);
    EXPECT_FALSE(tab->activeSelf());
    EXPECT_EQ(panel->megaDealTime, 0.f);
    d.Seconds(3.f);
    EXPECT_FALSE(tab->activeSelf());
    EXPECT_EQ(rt->anchoredPosition().x, start) << "hidden, it waits beyond the edge";
}

// The info button beside the box slots shows how many won games bring a box, until the next
// press anywhere; a change of language relabels it for the next tap.
TEST_F(MainSceneTest, TheSlotInfoBubbleNamesTheWinsForABoxUntilTheNextPress) {
    Device d(folder);
    auto* info = d.Home()->GetComponentInChildren<UI::SlotInfoButton>();
    ASSERT_TRUE(info && info->talkObj && info->infoText);
    EXPECT_FALSE(info->talkObj->activeSelf());
    Tap(d, info->gameObject());
    ASSERT_TRUE(info->talkObj->activeSelf());
    EXPECT_EQ(info->infoText->text, "You get a chest after 1 Winning Streak.");
    d.Step(10);
    EXPECT_TRUE(info->talkObj->activeSelf());
    // A press on the tab's sky, away from any button.
    d.world.GetSystem<Engine::Input>().PointerDown(1, {540, 1400});
    d.Step(1);
    EXPECT_FALSE(info->talkObj->activeSelf());
    d.world.GetSystem<Engine::Input>().PointerUp(1, {540, 1400});
    d.Step(1);
    EXPECT_FALSE(info->talkObj->activeSelf());

    LanguageManager* language = LanguageManager::Instance();
    language->Setup(SystemLanguage::Korean);
    language->DoChangedText();
    d.Step(1);
    Tap(d, info->gameObject());
    EXPECT_EQ(info->infoText->text, "1연승을 하면 보물상자를 받습니다.");
}

// The shop video marker on the tab bar follows the day's free video once its state
// is known: shown while it is still to be taken, hidden in the shop itself.
TEST_F(MainSceneTest, TheShopVideoMarkerFollowsTheDaysVideo) {
    Device d(folder);
    PlayerData* player = PlayerData::Instance();
    UISideMenuBottom* bar = d.Bar();
    Engine::GameObject* marker = bar->dailyShopPopup.Get();
    ASSERT_TRUE(marker);
    // The account tells the screens when it has read the state.
    AccountShop::Of(d.world).ShowShopVideo(true);
    EXPECT_TRUE(marker->activeSelf());
    // Not read yet: the tabs leave it as it is.
    bar->OnLeaderboardButtonClick();
    bar->OnShopButtonClick();
    EXPECT_TRUE(marker->activeSelf());
    struct Case {
        const char* what;
        bool taken;
        void (UISideMenuBottom::*click)();
        bool shown;
    };
    const Case cases[] = {
        {"home, open", false, &UISideMenuBottom::OnHomeButtonClickForce, true},
        {"shop, open", false, &UISideMenuBottom::OnShopButtonClick, false},
        {"leaderboard, open", false, &UISideMenuBottom::OnLeaderboardButtonClick, true},
        {"bag, taken", true, &UISideMenuBottom::OnBagButtonClick, false},
    };
    player->isReadDataShopVideoReward = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->isShopReward = c.taken;
        (bar->*c.click)();
        EXPECT_EQ(marker->activeSelf(), c.shown);
    }
}

// A change of language relabels the cards and the tabs, and the chosen map's
// title follows on the next tap.
TEST_F(MainSceneTest, AChangeOfLanguageRelabelsTheCards) {
    Device d(folder);
    UI::MapUIView* card = d.Home()->mapUIViews[2].Get();
    EXPECT_EQ(card->mapNameText->text, "Palm Point");
    LanguageManager* language = LanguageManager::Instance();
    language->Setup(SystemLanguage::Korean);
    language->DoChangedText();
    language->SetMapInfoLanguage();
    EXPECT_EQ(card->mapNameText->text, "팜 포인트");
    EXPECT_EQ(card->SelectedMapInfo().titleName, "팜 포인트");
    EXPECT_EQ(d.world.log.Count("Null Reperence UI context group"), 0u);
}

// The carousel starts on the card after the one last played, across a restart;
// before any 1-vs-1 tap it starts on the first card.
TEST_F(MainSceneTest, TheCarouselRemembersTheLastMapAcrossARestart) {
    {
        Device d(folder);
        EXPECT_EQ(d.Home()->multiCarouselView->startIndex, 0);
        d.Home()->On1vs1(2);  // Palm Point, locked: still counts as the first tap
        EXPECT_EQ(d.world.prefs().GetInt("NewMap", 0), 1);
        d.Home()->On1vs1(1);  // the practice range, open
        d.Home()->multiCarouselView->LateUpdate();
    }
    Device d(folder);
    UI::CarouselView* carousel = d.Home()->multiCarouselView.Get();
    EXPECT_EQ(carousel->startIndex, 2);
    d.Home()->SetActiveMapUI();
    d.Step(2);
    EXPECT_EQ(carousel->GetCurrentItem(), 2);
    // A slow drag settles on the card nearest the middle.
    carousel->SelectIndex(4, true);
    d.Seconds(0.5f);
    EXPECT_EQ(carousel->GetCurrentItem(), 4);
    carousel->SelectIndex(-1, false);
    EXPECT_EQ(d.world.log.Count("Index Out of Bound!"), 1u);
}

// A device that plays from the main scene on an account of its own (a guest on
// a back-end of its own, in its own folder); its 1-vs-1 search runs on the
// relay it is given, or finds nobody and plays the computer.
struct PlayingDevice {
    PlayingDevice(const std::filesystem::path& folder,
                  const std::shared_ptr<Services::LocalRelay>& relay = nullptr,
                  const std::function<void(CourseScene::Options&)>& course = {})
        : world(World::Options{folder.filename().string(), folder.string()}) {
        World::Scope s(world);
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        ContentRoot::Set(world, SourceContent());
        std::string error;
        account = AccountSetup::Start(world, SourceContent(), error);
        EXPECT_TRUE(account) << error;
        MainScene::Options options;
        options.course.swingScreen = false;
        if (relay) options.course.relay = [relay] { return relay->CreateLink(); };
        if (course) course(options.course);
        MainScene::Register(world, options);
        world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        Step();
        Step();
        // Two passes a second apart before the computer stands in.
        Net()->SetMatchProprtes(2, 1.f);
    }
    ~PlayingDevice() {
        World::Scope s(world);
        if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
    }
    void Step() { world.Step(kFrame); }
    template <class T>
    T* Screen(const char* id) {
        World::Scope s(world);
        auto* screens = InterfaceManager::InstanceOrNull();
        return screens ? screens->GetUIComponent<T>(id) : nullptr;
    }
    UI::UIHome* Home() { return Screen<UI::UIHome>("home"); }
    UI::UIMatch* Match() { return Screen<UI::UIMatch>("match"); }
    NetworkManager* Net() {
        World::Scope s(world);
        return NetworkManager::Instance();
    }
    std::string Scene() { return world.sceneManager().GetActiveScene().name(); }
    // Taps the 1-vs-1 card of `map` as the player would.
    void Tap(const std::string& map) {
        World::Scope s(world);
        const auto& rows = PlayerData::Instance()->mapUIDatas;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].enterTeeName == map || (map.empty() && rows[i].gameType == EGameType::QuickMatch)) {
                Home()->SetActiveMapUI();
                Home()->mapUIViews[i]->OnClick();
                return;
            }
        ADD_FAILURE() << "no card " << map;
    }

    World world;
    std::unique_ptr<BackendConnection> account;
};

// From the home screen through the match-making screen into a game against the
// computer (the search finds nobody), and back to the main scene at its end.
TEST_F(MainSceneTest, AMapCardLeadsThroughTheMatchScreenIntoAGameAgainstTheComputerAndBack) {
    PlayingDevice d(folder);
    World::Scope scope(d.world);
    PlayerData::Instance()->Coin = 500;
    d.Tap("PalmPoint");  // fee 100
    for (int i = 0; i < 45; ++i) d.Step();
    Engine::Ref<UI::UIMatch> match(d.Match());
    ASSERT_TRUE(match && match->gameObject().activeSelf());
    EXPECT_EQ(match->mapTitleText->text, "Palm Point");
    // Without a relay nobody can be found: the computer was there before the screen
    // came up, and it shows once it has, with no way back.
    EXPECT_FALSE(match->profiles[1].nameText->text.empty());
    EXPECT_FALSE(match->playerSearchObj->activeSelf());
    EXPECT_FALSE(match->backButton->activeSelf());
    NetworkManager* net = d.Net();
    // Nobody found: the computer is shown, the pot counts to both fees, never past.
    int highest = 0;
    for (int i = 0; i < 600 && d.Scene() == NetworkManager::MainSceneName; ++i) {
        d.Step();
        if (match && match->textCoin) highest = std::max(highest, std::stoi(match->textCoin->text));
    }
    EXPECT_EQ(net->GameType(), EGameType::AIPlay);
    EXPECT_EQ(highest, 200);
    // The computer game plays the chosen map's course.
    for (int i = 0; i < 600 && (net->ConnectPlayerCount() != 2 || d.Scene() != "PalmPoint_00"); ++i)
        d.Step();
    EXPECT_EQ(net->ConnectPlayerCount(), 2);
    EXPECT_EQ(d.Scene(), "PalmPoint_00");
    auto playing = [] { return GameManager::Instance() && GameManager::Instance()->IsGameplaying(); };
    for (int i = 0; i < 900 && !playing(); ++i) d.Step();
    EXPECT_TRUE(net->IsAllPlayerReady());
    EXPECT_TRUE(playing());
    // Leaving the game leads back to the main scene's home tab.
    net->Disconnect();
    for (int i = 0; i < 5; ++i) d.Step();
    EXPECT_EQ(d.Scene(), NetworkManager::MainSceneName);
    auto* bar = d.Screen<UISideMenuBottom>("sideMenuBottom");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->displayedIndex, UISideMenuBottom::HomeIndex);
}

// The player's drives by script, a second after each of its turns opens: straight down
// the tee's line at most of the driver's reach.
struct ScriptedPlayer {
    int readyFrames = 0, drivenRound = -1;
    void Frame() {
        GameManager* gm = GameManager::Instance();
        Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
        if (!gm || gm->GameState() != EGameState::Ready || !g || !g->hasAuthority() || !g->Ball ||
            drivenRound == gm->RoundCount()) {
            readyFrames = 0;
            return;
        }
        if (++readyFrames < 60) return;
        drivenRound = gm->RoundCount();
        const Engine::Vector3 pull{0, 0, 0.75f};
        g->Ball->scriptedShot = g->Ball->ComputeShot(gm->WindVector(), pull, 0);
        if (InputControl* input = g->InputEvent()) input->pullingPower = pull;
        g->StartShooting();
    }
};

// Where a game stands, and the errors said on the way: what a stuck game is traced by.
std::string GameStanding(PlayingDevice& d) {
    std::ostringstream s;
    s << "scene " << d.Scene() << ", map '" << d.Net()->MatchMapName() << "'";
    if (GameManager* gm = GameManager::Instance()) {
        s << ", state " << ToString(gm->GameState()) << ", shots " << gm->RoundCount()
          << ", timer " << gm->Timer() << ", turn of golfer " << gm->CurrentGolferId();
        for (int id = 0; id < 2; ++id)
            if (Golfer* g = gm->GetGolferByID(id))
                s << ", golfer " << id << " counted " << g->TurnInfo().IsFields.size() << " total "
                  << g->TurnInfo().TotalDistance() << (g->Ball ? " ball" : " no ball")
                  << (g->InputEvent() && g->InputEvent()->bUsable ? " usable" : "");
    }
    if (auto* result = d.Screen<UI::UIRewardScreen>("reward"))
        s << ", result updates " << result->screenUpdates;
    for (const Engine::LogEntry& e : d.world.log.Captured())
        if (e.level == Engine::LogLevel::Error) s << "\n  " << e.message;
    return s.str();
}

// Whole games from the quick-match card against the computer, each under another dealing
// (a number of draws taken on the menu before the tap) of the World's random source, which
// deals the game its map, the computer's profile, the wind and the aim: every one ends on
// its result screen with both golfers' shots counted, within a limit of game time.
TEST_F(MainSceneTest, EveryDealingOfAQuickMatchAgainstTheComputerEndsOnItsResult) {
    for (int extraDraws = 0; extraDraws < 8; ++extraDraws) {
        SCOPED_TRACE("extra draws " + std::to_string(extraDraws));
        PlayingDevice d(MakeTempFolder());
        World::Scope scope(d.world);
        for (int i = 0; i < extraDraws; ++i) d.world.random.Value();
        d.Tap("");
        ScriptedPlayer player;
        auto result = [&] { return d.Screen<UI::UIRewardScreen>("reward"); };
        const bool shown = d.world.RunUntil(
            [&] {
                player.Frame();
                UI::UIRewardScreen* r = result();
                return r && r->gameObject().activeInHierarchy() && r->screenUpdates > 0;
            },
            300.f, kFrame);
        EXPECT_TRUE(shown) << GameStanding(d);
        if (!shown) continue;
        GameManager* gm = GameManager::Instance();
        EXPECT_TRUE(d.Net()->IsAIPlay());
        EXPECT_FALSE(gm->IsDropGame) << GameStanding(d);
        for (int id = 0; id < 2; ++id) {
            Golfer* g = gm->GetGolferByID(id);
            ASSERT_TRUE(g);
            EXPECT_EQ(g->TurnInfo().IsFields.size(), 2u) << "golfer " << id << ": " << GameStanding(d);
        }
        EXPECT_EQ(result()->screenUpdates, 1) << GameStanding(d);
    }
}

// Backing out of the search ends it: nothing is left searching, no game starts.
TEST_F(MainSceneTest, BackingOutOfTheSearchStartsNoGame) {
    PlayingDevice d(folder, std::make_shared<Services::LocalRelay>());
    World::Scope scope(d.world);
    d.Tap("PracticeRange");
    for (int i = 0; i < 30; ++i) d.Step();
    ASSERT_TRUE(d.Match()->gameObject().activeSelf());
    EXPECT_EQ(d.Net()->NetworkState(), ENetworkState::Search);
    d.Match()->OnBackButtonClick();
    d.Match()->OnBackButtonClick();  // a second press does nothing more
    for (int i = 0; i < 300; ++i) d.Step();
    EXPECT_EQ(d.Net()->NetworkState(), ENetworkState::None);
    EXPECT_EQ(d.Net()->ConnectPlayerCount(), 0);
    EXPECT_EQ(d.Scene(), NetworkManager::MainSceneName);
    EXPECT_FALSE(d.Match()->gameObject().activeSelf());
    EXPECT_TRUE(d.Screen<UISideMenuBottom>("sideMenuBottom")->IsCurrentCanvasEnabled());
}

// The in-process relay on the test's clock `now`.
std::shared_ptr<Services::LocalRelay> RelayOn(double& now,
                                              Services::RelayServiceSettings settings = {}) {
    settings.clock = [&now] { return now; };
    return std::make_shared<Services::LocalRelay>(settings);
}

// A frame of both devices, and of the relay's clock with them.
void StepBoth(PlayingDevice& a, PlayingDevice& b, double& now) {
    a.Step();
    b.Step();
    now += kFrame;
}

// One taps a map, the other the quick-match card a second later.
void SearchEachOther(PlayingDevice& a, PlayingDevice& b, double& now) {
    a.Tap("PracticeRange");
    for (int i = 0; i < 60; ++i) StepBoth(a, b, now);
    b.Tap("");
}

// Two players, each on a World of their own, meet through the in-process relay:
// one taps a map, the other the quick-match card, and both stand in that map's
// course with each other; each match-making screen showed the other, and the
// quick one the map it was given.
TEST_F(MainSceneTest, TwoPlayersMeetThroughTheRelayFromTheirHomeTabs) {
    double now = 0;
    auto relay = RelayOn(now);
    PlayingDevice a(folder / "a", relay), b(folder / "b", relay);
    for (PlayingDevice* d : {&a, &b}) {
        World::Scope s(d->world);
        PlayerData::Instance()->playerInfoData.name = d == &a ? "Alice" : "Bob";
    }
    SearchEachOther(a, b, now);
    std::string seenByA, seenByB, bannerOfB;
    auto inCourse = [](PlayingDevice& d) {
        return d.Scene() == "PracticeRange_00" && d.Net()->IsCourseActive() &&
               d.Net()->ConnectPlayerCount() == 2;
    };
    for (int i = 0; i < 1800 && !(inCourse(a) && inCourse(b)); ++i) {
        StepBoth(a, b, now);
        if (UI::UIMatch* m = a.Match(); m && m->profiles[1].nameText)
            if (!m->profiles[1].nameText->text.empty()) seenByA = m->profiles[1].nameText->text;
        if (UI::UIMatch* m = b.Match(); m && m->profiles[1].nameText)
            if (!m->profiles[1].nameText->text.empty()) {
                seenByB = m->profiles[1].nameText->text;
                bannerOfB = m->mapTitleText->text;
            }
    }
    EXPECT_TRUE(inCourse(a)) << a.Scene();
    EXPECT_TRUE(inCourse(b)) << b.Scene();
    EXPECT_EQ(seenByA, "Bob");
    EXPECT_EQ(seenByB, "Alice");
    // The quick search took Alice's map: its banner replaced the quick-match one.
    EXPECT_EQ(bannerOfB, "Practice Range");
    EXPECT_EQ(a.Net()->GameType(), EGameType::Multiplay);
    EXPECT_EQ(b.Net()->GameType(), EGameType::Multiplay);
    EXPECT_NE(a.Net()->IsServer(), b.Net()->IsServer());
}

// One device builds its course for longer than the relay waits for a silent
// device, while the other plays on: the slow one is not taken for gone, and the
// game starts on both.
TEST_F(MainSceneTest, ADeviceSlowToBuildItsCourseStaysInTheMatch) {
    double now = 0;
    Services::RelayServiceSettings settings;
    settings.silenceTimeout = 2;
    auto relay = RelayOn(now, settings);
    PlayingDevice a(folder / "a", relay);
    int pieces = 0;
    PlayingDevice b(folder / "b", relay, [&](CourseScene::Options& course) {
        course.dress = [&](World& w, const CourseScene::Parts&) {
            // Five seconds in ten pieces; the other device's frames go on meanwhile.
            for (int i = 0; i < 10; ++i, ++pieces) {
                now += 0.5;
                a.world.Step(0.5f);
                w.CreateGameObject("Piece");
            }
        };
    });
    b.world.sceneManager().loadClock = [&now] { return now; };
    SearchEachOther(a, b, now);
    auto playing = [](PlayingDevice& d) {
        World::Scope s(d.world);
        return d.Scene() == "PracticeRange_00" && d.Net()->ConnectPlayerCount() == 2 &&
               GameManager::Instance() && GameManager::Instance()->IsGameplaying();
    };
    for (int i = 0; i < 2400 && !(playing(a) && playing(b)); ++i) StepBoth(a, b, now);
    EXPECT_EQ(pieces, 10);
    EXPECT_TRUE(playing(a)) << a.Scene();
    EXPECT_TRUE(playing(b)) << b.Scene();
}


}  // namespace

namespace {

// The app's start on an account: the intro, the server check and the sign-in
// under the logo, the load's bar, then the tabs; the next start signs in
// silently to the same account.
struct SignedInDevice {
    // `serverClock`: the back-end's clock (empty: the system clock).
    explicit SignedInDevice(const std::filesystem::path& folder,
                            std::function<Services::TimePoint()> serverClock = {})
        : world(World::Options{"device", (folder / "device").string()}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        Services::BackendServiceSettings settings;
        settings.contentFolder = (SourceContent() / "backend").string();
        settings.dataFile = (folder / "backend.sqlite").string();
        settings.clock = std::move(serverClock);
        std::string error;
        backend = BackendConnection::Embedded(world, settings, &error);
        EXPECT_TRUE(backend && backend->service->IsReady()) << error;
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
        Services::Device::Install(world, std::move(device));
        PlayerData::Instance()->SetBackend(backend->client);
        ContentRoot::Set(world, SourceContent());
        MainScene::Options options;
        options.signIn = true;
        MainScene::Register(world, options);
        world.sceneManager().LoadScene(IntroScene::Name);
    }
    ~SignedInDevice() {
        if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
        world.prefs().Save();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds = 20) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }
    InterfaceManager* Screens() { return InterfaceManager::InstanceOrNull(); }
    UI::UIPopup* Login() { return Screens() ? Screens()->GetPopup("loginPopup") : nullptr; }
    // A first start: the guest sign-in, then the whole load.
    bool SignInAsGuest() {
        if (!StepUntil([&] { return Login() && Login()->IsDisplayed(); })) return false;
        dynamic_cast<UI::LoginPopup*>(Login())->OnGuestButtonClick();
        return StepUntil([] { return PlayerData::Instance()->IsLoadComplete(); });
    }

    World world;
    World::Scope scope{world};
    std::unique_ptr<BackendConnection> backend;
};

TEST_F(MainSceneTest, AFirstStartSignsInUnderTheLogoAndTheNextStartSignsInSilently) {
    std::filesystem::create_directories(folder / "device");
    std::string account;
    {
        SignedInDevice d(folder);
        ASSERT_TRUE(d.StepUntil([&] { return d.Login() && d.Login()->IsDisplayed(); }));
        EXPECT_EQ(d.world.sceneManager().GetActiveScene().name(), NetworkManager::MainSceneName);
        auto* logo = d.Screens()->GetUIComponent<UI::LogoScreen>("Logo");
        ASSERT_TRUE(logo && logo->gameObject().activeSelf());
        auto* bar = d.Screens()->GetUIComponent<UISideMenuBottom>("sideMenuBottom");
        EXPECT_FALSE(bar->isInit);  // the tabs wait for the account
        dynamic_cast<UI::LoginPopup*>(d.Login())->OnGuestButtonClick();
        PlayerData* player = PlayerData::Instance();
        ASSERT_TRUE(d.StepUntil([&] { return player->IsLoadComplete(); }));
        EXPECT_EQ(logo->Progress(), 1.f);
        ASSERT_TRUE(d.StepUntil([&] { return !logo->gameObject().activeSelf(); }, 2));
        EXPECT_TRUE(bar->isInit);
        EXPECT_EQ(bar->displayedIndex, UISideMenuBottom::HomeIndex);
        auto* top = d.Screens()->GetUIComponent<UI::UISideMenuTop>("sideMenuTop");
        EXPECT_EQ(top->CoinText->text, std::to_string(player->Coin));
        account = player->PlayfabID();
        ASSERT_FALSE(account.empty());
        // Back in the main scene later (after a game) it is playable at once.
        d.world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        d.StepUntil([] { return false; }, 0.2f);
        auto* again = d.Screens()->GetUIComponent<UI::LogoScreen>("Logo");
        EXPECT_FALSE(again->gameObject().activeSelf());
        EXPECT_TRUE(d.Screens()->GetUIComponent<UISideMenuBottom>("sideMenuBottom")->isInit);
    }
    SignedInDevice d(folder);
    PlayerData* player = PlayerData::Instance();
    ASSERT_TRUE(d.StepUntil([&] { return player->IsLoadComplete(); }));
    EXPECT_EQ(player->PlayfabID(), account);
    EXPECT_FALSE(d.Login()->IsDisplayed());
}

// The studio's mark covers the main scene of a start until its sign-in begins (a moment
// longer when that is at once), and not again on the return from the first start's tutorial; a signed-in guest then meets the mega deal's
// tab on the home tab, the deal being for sale.
TEST_F(MainSceneTest, TheStudiosMarkShowsUntilTheSignInBegins) {
    std::filesystem::create_directories(folder / "device");
    for (const char* start : {"first start", "next start"}) {
        SCOPED_TRACE(start);
        SignedInDevice d(folder);
        auto mark = [&]() -> UI::UIPopup* {
            return d.world.sceneManager().GetActiveScene().name() == NetworkManager::MainSceneName
                       ? d.Screens()->GetPopupComponent<UI::CompanyPopup>()
                       : nullptr;
        };
        ASSERT_TRUE(d.StepUntil([&] { return mark() != nullptr; }));
        EXPECT_TRUE(mark()->IsDisplayed());
        EXPECT_EQ(d.Screens()->GetPopup("CompanyPopup"), mark());
        ASSERT_TRUE(d.StepUntil([] { return LoginManager::Instance()->bCheckServer; }));
        EXPECT_FALSE(mark()->IsDisplayed());
        if (std::string(start) == "next start") {
            // A quick check: the picture stays a moment, then fades away.
            EXPECT_TRUE(mark()->gameObject().activeSelf());
            EXPECT_TRUE(d.StepUntil([&] { return !mark()->gameObject().activeSelf(); },
                                    UI::CompanyPopup::ShownAtLeast + UI::CompanyPopup::FadeSeconds +
                                        0.1f));
        }
        if (std::string(start) == "first start") {
            ASSERT_TRUE(d.SignInAsGuest());
            EXPECT_FALSE(mark()->IsDisplayed()) << "back from the tutorial";
        } else {
            ASSERT_TRUE(d.StepUntil([] { return PlayerData::Instance()->IsLoadComplete(); }));
        }
        EXPECT_FALSE(mark()->IsDisplayed());
        auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
        auto* panel = home->GetComponentInChildren<HomeRewardPanel>();
        EXPECT_TRUE(d.StepUntil([&] { return panel->megaDealButton->activeInHierarchy(); }, 3));
        EXPECT_EQ(d.world.log.Count("Find not 'CompanyPopup'"), 0u);
    }
}

// The bag tab holds the list; the home tab holds the four box slots and the free box, and
// a box the server grants there opens the card reveal, tapped through to its end.
TEST_F(MainSceneTest, AFreeBoxOpenedOnTheHomeTabShowsItsCards) {
    std::filesystem::create_directories(folder / "device");
    SignedInDevice d(folder);
    ASSERT_TRUE(d.SignInAsGuest());
    PlayerData* player = PlayerData::Instance();
    // The bag tab lists the account's items once it is loaded.
    auto* bag = d.Screens()->GetUIComponent<UI::UIMyBag>("bag");
    ASSERT_NE(bag, nullptr);
    bag->OnUpdateBag();
    EXPECT_GE(bag->bagScroller->_data.size(), 12u);  // four sections at least
    auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
    auto* panel = home->GetComponentInChildren<HomeRewardPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->listrewardBoxs.size(), static_cast<size_t>(PlayerData::RewardBoxMax));
    ASSERT_TRUE(panel->freeBox);
    auto* reveal = d.Screens()->GetUIComponent<UI::RewardBoxScreen>("rewardBox");
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(reveal->gameObject().activeSelf());

    ASSERT_TRUE(player->CheckFreeBox());
    panel->freeBox->OnReceiveButtonClick();
    ASSERT_TRUE(d.StepUntil([&] { return reveal->gameObject().activeSelf(); }, 5));
    ASSERT_FALSE(reveal->CardInfos().empty());
    EXPECT_FALSE(player->CheckFreeBox());  // taken for this window
    // Tapped through: every card, the result list, then the screen goes.
    bool sawResult = false;
    ASSERT_TRUE(d.StepUntil(
        [&] {
            if (!reveal->gameObject().activeSelf()) return true;
            sawResult = sawResult || reveal->IsDrawResult();
            reveal->OnTap();
            return false;
        },
        30));
    EXPECT_TRUE(sawResult);
}

// The video box on the home tab offers the day's first video reward: its amount is read
// once the account (and with it the reward table) is loaded, on a first start and on the
// next, silent one; before the load it has nothing to show.
TEST_F(MainSceneTest, TheVideoBoxShowsItsRewardOnceTheAccountIsLoaded) {
    std::filesystem::create_directories(folder / "device");
    auto videoReward = [](SignedInDevice& d) {
        auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
        auto* panel = home ? home->GetComponentInChildren<HomeRewardPanel>() : nullptr;
        return panel && panel->textVideoAddItemCount ? panel->textVideoAddItemCount->text
                                                     : std::string("no video box");
    };
    for (const char* start : {"first start", "next start"}) {
        SignedInDevice d(folder);
        if (std::string(start) == "first start")
            ASSERT_TRUE(d.SignInAsGuest());
        else
            ASSERT_TRUE(d.StepUntil([] { return PlayerData::Instance()->IsLoadComplete(); }));
        d.StepUntil([] { return false; }, 0.2f);
        const std::string shown = videoReward(d);
        ASSERT_EQ(shown.rfind('x', 0), 0u) << start << ": " << shown;
        EXPECT_GT(std::atoi(shown.c_str() + 1), 0) << start << ": " << shown;
    }
}

// At the end of the load the seven-day reward opens by itself; the top bar's buttons open
// the mailbox and the achievement list.
TEST_F(MainSceneTest, TheSevenDayRewardOpensAfterTheLoadAndTheTopBarOpensMailAndAchievements) {
    std::filesystem::create_directories(folder / "device");
    SignedInDevice d(folder);
    ASSERT_TRUE(d.SignInAsGuest());
    auto* daily = d.world.FindObjectOfType<DailyRewardController>(true);
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(d.StepUntil([&] { return daily->getData; }, 5));
    EXPECT_TRUE(daily->gameObject().activeSelf());
    EXPECT_FALSE(daily->loginReward);  // today's still open
    daily->DailyCloseButton();
    d.StepUntil([] { return false; }, 0.5f);

    auto* top = d.Screens()->GetUIComponent<UI::UISideMenuTop>("sideMenuTop");
    auto* mail = d.Screens()->GetPopupComponent<UIMailBox>();
    auto* achievements = d.Screens()->GetPopupComponent<UIAchivement>();
    ASSERT_TRUE(mail && achievements);
    EXPECT_FALSE(mail->IsDisplayed());
    top->mailButton->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(mail->IsDisplayed());
    mail->Hide(false);
    EXPECT_FALSE(achievements->IsDisplayed());
    top->achievementButton->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(achievements->IsDisplayed());
    // An achievement done shows the dot on its button; opening the list clears it.
    SocialScreens::Of(d.world).SetAchievementBadge(true);
    EXPECT_TRUE(top->achievementBadge->activeSelf());
    achievements->Show(true);
    EXPECT_FALSE(top->achievementBadge->activeSelf());
}

// The top bar's picture opens the player's own card (the one the leaderboard's rows open
// too); a friend's invitation shows its inviter's name; a reward box beyond the balance
// says which currency is short.
TEST_F(MainSceneTest, TheTopBarsPictureShowsTheOwnProfileAndTheAccountsPopupsAreThere) {
    std::filesystem::create_directories(folder / "device");
    SignedInDevice d(folder);
    ASSERT_TRUE(d.SignInAsGuest());
    auto* top = d.Screens()->GetUIComponent<UI::UISideMenuTop>("sideMenuTop");
    auto* profile = d.Screens()->GetPopupComponent<UI::ProfilePopup>("profile");
    ASSERT_TRUE(top && profile);
    EXPECT_EQ(top->profilePopup.Get(), profile);
    EXPECT_FALSE(profile->IsDisplayed());
    PlayerData::Instance()->playerInfoData.name = "Guest One";
    top->imagePlayerProfile->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(profile->IsDisplayed());
    EXPECT_EQ(profile->textName->text, "Guest One");
    EXPECT_FALSE(profile->matchOnButtonObj->activeSelf());  // no match with oneself
    profile->Hide(false);

    auto* invitation = d.Screens()->GetPopupComponent<UI::FriendMatchPopup>();
    ASSERT_NE(invitation, nullptr);
    EXPECT_FALSE(invitation->IsDisplayed());
    ASSERT_TRUE(AccountScreens::Of(d.world).ShowFriendMatchPopup("Alice", [] {}));
    EXPECT_TRUE(invitation->IsDisplayed());
    EXPECT_EQ(invitation->messageText->text, "Alice");

    for (const char* id : {"jewelryNotEnoughPopup", "coinNotEnoughPopup"}) {
        SCOPED_TRACE(id);
        UI::UIPopup* shortOf = d.Screens()->GetPopup(id);
        ASSERT_NE(shortOf, nullptr);
        EXPECT_FALSE(shortOf->IsDisplayed());
        EXPECT_TRUE(RewardScreens::Of(d.world).ShowPopup(id, true));
        EXPECT_TRUE(shortOf->IsDisplayed());
        EXPECT_FALSE(shortOf->messageText->text.empty());
        shortOf->Hide(false);
    }
}

}  // namespace

// The home tab's daily button carries the seven-day reward's "new" marker: up while the
// server says today's reward is open, down from the claim, up again on the server's next day.
TEST_F(MainSceneTest, TheHomeTabsDailyMarkerShowsWhileTodaysRewardIsOpen) {
    std::filesystem::create_directories(folder / "device");
    auto serverNow = std::make_shared<Services::TimePoint>(std::chrono::system_clock::now());
    auto clock = [serverNow] { return *serverNow; };
    {
        SignedInDevice d(folder, clock);
        ASSERT_TRUE(d.SignInAsGuest());
        auto* daily = d.world.FindObjectOfType<DailyRewardController>(true);
        ASSERT_TRUE(daily && d.StepUntil([&] { return daily->getData; }, 5));
        auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
        ASSERT_TRUE(home && home->dailyNew);
        EXPECT_TRUE(home->dailyNew->activeSelf());
        daily->DailyCloseButton();
        EXPECT_TRUE(home->dailyNew->activeSelf());  // closing is no claim
        // The daily button opens the popup again.
        auto* button = home->dailyNew->transform().parent()->gameObject().GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        EXPECT_TRUE(daily->gameObject().activeSelf());
        daily->DailyGetButton();
        EXPECT_FALSE(home->dailyNew->activeSelf());
        ASSERT_TRUE(d.StepUntil([&] { return daily->loginReward; }, 5));
        EXPECT_FALSE(home->dailyNew->activeSelf());
    }
    auto nextStart = [&](bool markerShown) {
        SignedInDevice d(folder, clock);
        ASSERT_TRUE(d.StepUntil([] { return PlayerData::Instance()->IsLoadComplete(); }));
        auto* daily = d.world.FindObjectOfType<DailyRewardController>(true);
        ASSERT_TRUE(daily && d.StepUntil([&] { return daily->getData; }, 5));
        auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
        EXPECT_EQ(home->dailyNew->activeSelf(), markerShown);
        EXPECT_EQ(daily->gameObject().activeSelf(), markerShown);
    };
    nextStart(false);  // the same server day: taken
    *serverNow += std::chrono::hours(24);
    nextStart(true);  // the server's next day opens the next reward
}

// Back from a game the main scene is built again: its daily marker shows while today's
// reward is still open (the popup closed unclaimed stays closed), and not once it is taken.
TEST_F(MainSceneTest, TheDailyMarkerSurvivesTheWayBackFromAGame) {
    std::filesystem::create_directories(folder / "device");
    SignedInDevice d(folder);
    ASSERT_TRUE(d.SignInAsGuest());
    auto daily = [&] { return d.world.FindObjectOfType<DailyRewardController>(true); };
    ASSERT_TRUE(daily() && d.StepUntil([&] { return daily()->getData; }, 5));
    daily()->DailyCloseButton();  // not now
    auto backFromAGame = [&](bool markerShown) {
        d.world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        ASSERT_TRUE(d.StepUntil([&] { return daily() && daily()->getData; }, 5));
        auto* home = d.Screens()->GetUIComponent<UI::UIHome>("home");
        ASSERT_TRUE(home && home->dailyNew);
        EXPECT_EQ(home->dailyNew->activeSelf(), markerShown);
        EXPECT_FALSE(daily()->gameObject().activeSelf());
    };
    backFromAGame(true);
    daily()->gameObject().SetActive(true);  // the daily button
    daily()->DailyGetButton();
    ASSERT_TRUE(d.StepUntil([&] { return daily()->loginReward; }, 5));
    backFromAGame(false);
}
