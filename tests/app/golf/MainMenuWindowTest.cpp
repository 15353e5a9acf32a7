#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "app/golf/GolfSceneStyle.h"
#include "app/golf/MainMenu.h"
#include "engine/files/DataFolder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/GameManager.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/AccountSetup.h"
#include "game/modes/TutorialController.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/shop/CarouselView.h"
#include "game/shop/MapUIView.h"
#include "game/shop/UIHome.h"
#include "game/shop/UILeaderboard.h"
#include "game/shop/UIMatch.h"
#include "game/shop/UIShop.h"
#include "game/shop/JewelCard.h"
#include "game/shop/MegaDealCard.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/shop/UISideMenuTop.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIRuleContextPopup.h"
#include "services/device/DesktopDevice.h"
#include "tests/common/MouseEvents.h"
#include "tests/common/SourceTree.h"

using namespace Engine;

namespace {

using Rgb = std::array<int, 3>;

// Keeps the picture for a person to look at when GOLF_SCREENSHOT_DIR is set;
// checks it is a drawn screen, not a blank or a field of placeholders.
void Keep(GameWindow& window, const char* name) {
    const char* keep = std::getenv("GOLF_SCREENSHOT_DIR");
    std::filesystem::path file =
        keep && *keep ? std::filesystem::path(keep) / name
                      : std::filesystem::temp_directory_path() /
                            (std::string("golf-") + std::to_string(::getpid()) + name);
    std::string error;
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;
    auto image = PngFile::Read(file, &error);
    ASSERT_TRUE(image) << error;
    std::set<Rgb> colours;
    for (int y = 0; y < image->height; y += 4)
        for (int x = 0; x < image->width; x += 4) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            colours.insert({p[0], p[1], p[2]});
        }
    EXPECT_GE(colours.size(), 40u) << name;
    if (!(keep && *keep)) std::filesystem::remove(file);
}

// A tap at a point of the 1080x1920 reference on the 540x960 window.
void Tap(GameWindow& window, float x, float y) {
    const int px = static_cast<int>(x / 2), py = static_cast<int>(y / 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, px, py);
    window.Frame(1.f / 60);
    PushMouse(SDL_MOUSEBUTTONUP, px, py);
    window.Frame(1.f / 60);
}

// The menu in a 540x960 offscreen window, signed in as a guest with the account
// loaded: the menu comes up at once.
class MainMenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        world.log.echoToStderr = false;
        ASSERT_TRUE(window.IsOpen()) << window.error();
        scope.emplace(world);
        std::string error;
        account = Vantor::AccountSetup::Start(world, SourceContent(), error);
        ASSERT_TRUE(account) << error;
        MainMenu::Open(world, SourceContent());
        for (int i = 0; i < 10; ++i) window.Frame(dt);
        // Nobody else is on the embedded relay: one short pass, then the computer.
        Vantor::NetworkManager::Instance()->SetMatchProprtes(0, 0.5f);
    }
    static constexpr float dt = 1.f / 60;
    World world;
    GameWindow window{world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 540,
                                          .height = 960,
                                          .offscreen = true,
                                          .spriteAtlas = GOLF_SPRITE_ATLAS}};
    std::optional<World::Scope> scope;
    std::unique_ptr<BackendConnection> account;
};

// A person's way in: the home tab, its 1-vs-1 button, a map card, the search
// and the match-making screen with the computer, then the course.
TEST_F(MainMenuWindow, FromTheHomeTabThroughTheMatchScreenIntoTheCourse) {
    Keep(window, "main-home.png");
    auto* screens = Vantor::InterfaceManager::InstanceOrNull();
    ASSERT_TRUE(screens);
    auto* home = screens->GetUIComponent<Vantor::UI::UIHome>("home");
    ASSERT_TRUE(home);

    // "1 VS 1" in the middle of the tab, then the card in the middle of the carousel.
    Tap(window, 540, 700);
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    ASSERT_TRUE(home->IsDisplayedMapScroll());
    Keep(window, "main-maps.png");
    // A slow drag one card to the left settles on the practice range, free to play.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    window.Frame(dt);
    for (int i = 1; i <= 35; ++i) {
        PushMouse(SDL_MOUSEMOTION, 270 - 10 * i, 480);
        window.Frame(dt);
    }
    for (int i = 0; i < 10; ++i) window.Frame(dt);
    PushMouse(SDL_MOUSEBUTTONUP, 270 - 350, 480);
    for (int i = 0; i < 40; ++i) window.Frame(dt);
    EXPECT_EQ(home->multiCarouselView->GetCurrentItem(), 1)
        << home->mapUIScroller->content->anchoredPosition().x << " tab at "
        << home->RectTr()->anchoredPosition().x;
    Tap(window, 540, 960);
    for (int i = 0; i < 40; ++i) window.Frame(dt);
    Engine::Ref<Vantor::UI::UIMatch> match(screens->GetUIComponent<Vantor::UI::UIMatch>("match"));
    ASSERT_TRUE(match && match->gameObject().activeSelf());
    Keep(window, "main-searching.png");
    // The computer stands in; the pot counts; then the course.
    for (int i = 0; i < 200 && match && match->playerSearchObj->activeSelf(); ++i)
        window.Frame(dt);
    ASSERT_TRUE(match);
    for (int i = 0; i < 20; ++i) window.Frame(dt);
    Keep(window, "main-matched.png");
    for (int i = 0; i < 300 && !Vantor::GameManager::Instance(); ++i) window.Frame(dt);
    ASSERT_TRUE(Vantor::GameManager::Instance());
    for (int i = 0; i < 240; ++i) window.Frame(dt);
    Keep(window, "main-course.png");
    EXPECT_EQ(Vantor::NetworkManager::Instance()->ConnectPlayerCount(), 2);
    EXPECT_EQ(world.sceneManager().GetActiveScene().name(), "PracticeRange_00");
    if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
}

}  // namespace

// A challenge card starts its challenge on its own course: the rules first, then the shot.
TEST_F(MainMenuWindow, AChallengeCardStartsTheChallengeOnItsCourse) {
    auto* screens = Vantor::InterfaceManager::InstanceOrNull();
    ASSERT_TRUE(screens);
    auto* home = screens->GetUIComponent<Vantor::UI::UIHome>("home");
    ASSERT_TRUE(home && home->singleUIViews.size() > 1);
    home->singleUIViews[1]->OnClick();  // the moving balloon
    auto rules = [] {
        auto* im = Vantor::InterfaceManager::InstanceOrNull();
        return im ? im->GetPopupComponent<Vantor::UI::UIRuleContextPopup>("shotout") : nullptr;
    };
    for (int i = 0; i < 600 && !(rules() && rules()->IsDisplayed()); ++i) window.Frame(dt);
    ASSERT_TRUE(rules() && rules()->IsDisplayed());
    EXPECT_EQ(world.sceneManager().GetActiveScene().name(), "MovingBalloon_00");
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    Keep(window, "challenge-rules.png");
    rules()->OnStartButtonClick();
    for (int i = 0; i < 60; ++i) window.Frame(dt);
    EXPECT_EQ(Vantor::GameManager::Instance()->GameState(), EGameState::Ready);
    Keep(window, "challenge-course.png");
    if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
}

// A first start as the app makes it: the tutorial before sign-in, and on its way back the
// sign-in choice over the main menu.
TEST(FirstStartWindow, TheTutorialComesFirstAndTheSignInFollowsIt) {
    World world;
    world.log.echoToStderr = false;
    GameWindow window{world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 540,
                                          .height = 960,
                                          .offscreen = true,
                                          .spriteAtlas = GOLF_SPRITE_ATLAS}};
    ASSERT_TRUE(window.IsOpen()) << window.error();
    World::Scope scope(world);
    std::unique_ptr<BackendConnection> backend;
    {
        Services::BackendServiceSettings settings;
        settings.contentFolder = (SourceContent() / "backend").string();
        settings.dataFile = world.dataFolder().Path("backend.sqlite").string();
        std::string error;
        backend = BackendConnection::Embedded(world, settings, &error);
        ASSERT_TRUE(backend && backend->service->IsReady()) << error;
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->versionCode = Vantor::AccountSetup::kVersionCode;
        Services::Device::Install(world, std::move(device));
        PlayerData::Instance()->SetBackend(backend->client);
        MainMenu::Open(world, SourceContent(), true);
    }
    const float dt = 1.f / 60;
    auto tutorial = [&] { return world.FindObjectOfType<Vantor::TutorialController>(); };
    for (int i = 0; i < 900 && !(tutorial() && tutorial()->currentStep != Vantor::TutorialController::EStep::None); ++i)
        window.Frame(dt);
    ASSERT_TRUE(tutorial());
    EXPECT_EQ(world.sceneManager().GetActiveScene().name(), "EasyWarmUp_00");
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    Keep(window, "first-start-tutorial.png");
    // The offline catalog's pictures (the ball on the tee, the ball list) are packed ones.
    EXPECT_EQ(window.drawer().missingSpriteCount(), 0)
        << "placeholder for " << *window.drawer().missingSprites().begin();
    // Skipped by a tap on its button: the question's yes counts as finishing it.
    {
        const Rect skip = tutorial()->skipButtonObj->GetComponent<RectTransform>()->ScreenRect();
        Tap(window, skip.center().x * 2, (960 - skip.center().y) * 2);
        auto* question = Vantor::InterfaceManager::Instance()->GetPopup("returnMain");
        ASSERT_TRUE(question && question->IsDisplayed());
        dynamic_cast<ReturnMainPopup&>(*question).OnReturnMain();  // its yes button
    }
    EXPECT_TRUE(PlayerData::Instance()->IsTutorialComplete);
    auto login = [] {
        auto* im = Vantor::InterfaceManager::InstanceOrNull();
        auto* popup = im ? im->GetPopup("loginPopup") : nullptr;
        return popup && popup->IsDisplayed();
    };
    for (int i = 0; i < 600 && !login(); ++i) window.Frame(dt);
    ASSERT_TRUE(login());
    EXPECT_EQ(world.sceneManager().GetActiveScene().name(), Vantor::NetworkManager::MainSceneName);
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    Keep(window, "first-start-sign-in.png");
    PlayerData::Instance()->backend.reset();
}

// The shop and leaderboard tabs hold their own screens, drawn between the bars.
TEST_F(MainMenuWindow, TheShopAndLeaderboardTabsShowTheirScreens) {
    auto* screens = Vantor::InterfaceManager::InstanceOrNull();
    ASSERT_TRUE(screens);
    auto* bar = screens->GetUIComponent<Vantor::UI::UISideMenuBottom>("sideMenuBottom");
    ASSERT_TRUE(bar);
    bar->OnShopButtonClick();
    for (int i = 0; i < 60; ++i) window.Frame(dt);
    EXPECT_EQ(bar->displayedIndex, Vantor::UI::UISideMenuBottom::ShopIndex);
    EXPECT_TRUE(screens->GetUIComponent<Vantor::UI::UIShop>("shop"));
    Keep(window, "main-shop.png");
    bar->OnLeaderboardButtonClick();
    for (int i = 0; i < 90; ++i) window.Frame(dt);
    EXPECT_EQ(bar->displayedIndex, Vantor::UI::UISideMenuBottom::LeaderboardIndex);
    auto* board = screens->GetUIComponent<Vantor::UI::UILeaderboard>("leaderboard");
    ASSERT_TRUE(board);
    // Chosen, the tab reads its grade board (empty on this new server).
    EXPECT_TRUE(board->LeaderboardTop.has_value());
    EXPECT_TRUE(board->LeaderboardAroundPlayer.has_value());
    Keep(window, "main-leaderboard.png");
}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

}  // namespace

// The top bar's score reads on the white bar, and the shop list opens with its first cards
// whole: below the bar, clear of the settings button hanging under it.
TEST_F(MainMenuWindow, TheTopBarsScoreAndTheShopsFirstCardsAreInPlainSight) {
    auto* screens = Vantor::InterfaceManager::InstanceOrNull();
    ASSERT_TRUE(screens);
    auto* top = screens->GetUIComponent<Vantor::UI::UISideMenuTop>("sideMenuTop");
    ASSERT_TRUE(top && top->scoreText && top->optionImage);
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("golf-score-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;
    auto image = PngFile::Read(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    // The digits' pixels stand out from the bar: some are dark where the bar is light.
    const Rect score = top->scoreText->GetComponent<RectTransform>()->ScreenRect();
    int dark = 0, light = 0;
    for (int y = static_cast<int>(960 - score.max().y); y < static_cast<int>(960 - score.y); ++y)
        for (int x = static_cast<int>(score.x); x < static_cast<int>(score.max().x); ++x) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            dark += luma < 110;
            light += luma > 200;
        }
    EXPECT_GT(dark, 20) << "the score " << top->scoreText->text << " does not stand out";
    EXPECT_GT(light, dark);

    // The map panels' close buttons sit clear of the settings button hanging over the tab.
    auto* home = screens->GetUIComponent<Vantor::UI::UIHome>("home");
    ASSERT_TRUE(home);
    const Rect settings = top->optionImage->GetComponent<RectTransform>()->ScreenRect();
    Tap(window, 540, 700);  // "1 VS 1"
    for (int i = 0; i < 30; ++i) window.Frame(dt);
    ASSERT_TRUE(home->IsDisplayedMapScroll());
    GameObject* close = home->gameObject().Find("MultiMapPanel")->Find("Close");
    ASSERT_TRUE(close);
    EXPECT_FALSE(Overlap(close->GetComponent<RectTransform>()->ScreenRect(), settings))
        << "the settings button covers the map panel's close button";
    close->GetComponent<Engine::Button>()->onClick.Invoke();
    for (int i = 0; i < 30; ++i) window.Frame(dt);

    auto* bar = screens->GetUIComponent<Vantor::UI::UISideMenuBottom>("sideMenuBottom");
    ASSERT_TRUE(bar);
    bar->OnShopButtonClick();
    for (int i = 0; i < 60; ++i) window.Frame(dt);
    auto* shop = screens->GetUIComponent<Vantor::UI::UIShop>("shop");
    ASSERT_TRUE(shop && shop->megaDealCard);
    const Rect barRect = top->GetComponent<RectTransform>()->ScreenRect();
    const Rect gear = top->optionImage->GetComponent<RectTransform>()->ScreenRect();
    std::vector<std::pair<std::string, Rect>> cards = {
        {"mega deal", shop->megaDealCard->GetComponent<RectTransform>()->ScreenRect()}};
    for (const auto& jewels : shop->listJewelCard)
        cards.emplace_back(jewels->gameObject().name,
                           jewels->GetComponent<RectTransform>()->ScreenRect());
    for (const auto& [name, card] : cards) {
        EXPECT_LE(card.max().y, barRect.y) << name << " starts under the top bar";
        EXPECT_FALSE(Overlap(card, gear)) << "the settings button covers " << name;
    }
    Keep(window, "main-shop-top.png");
}

namespace {

// Where a label's words stand on the screen: its box narrowed to the laid-out text, placed
// by its alignment.
Rect Ink(const Engine::Text& text) {
    const auto* rt = text.GetComponent<RectTransform>();
    const Rect box = rt->ScreenRect();
    const float scale = rt->width() > 0 ? box.width / rt->width() : 1;
    const float w = std::min(box.width, text.preferredWidth() * scale);
    const float h = std::min(box.height, text.preferredHeight() * scale);
    const int a = static_cast<int>(text.alignment);
    const float fx = static_cast<float>(a % 3) * 0.5f, fy = 1 - static_cast<float>(a / 3) * 0.5f;
    return {box.x + (box.width - w) * fx, box.y + (box.height - h) * fy, w, h};
}

// What a player reads or taps under the main canvas (the tabs and the popups they open,
// drawn under the bars) that the rectangle `gear` covers: "path: text" of each.
std::vector<std::string> CoveredBy(World& world, const Rect& gear) {
    std::vector<std::string> covered;
    GameObject* canvas = world.Find("MainCanvas");
    if (!canvas) return {"no main canvas"};
    auto path = [](const GameObject& g) {
        std::string p = g.name;
        for (const GameObject* up = g.parent(); up && up->name != "MainCanvas"; up = up->parent())
            p = up->name + "/" + p;
        return p;
    };
    for (Engine::Text* text : canvas->GetComponentsInChildren<Engine::Text>())
        if (!text->text.empty() && text->color.a > 0.05f && Overlap(Ink(*text), gear))
            covered.push_back(path(text->gameObject()) + ": " + text->text);
    // Buttons, cards and header strips; a backdrop (a popup's, a tab's panel) that the gear
    // merely sits on is larger than a quarter of the screen.
    auto small = [](const Rect& r) { return r.width * r.height < 0.25f * 540 * 960; };
    for (Engine::Button* button : canvas->GetComponentsInChildren<Engine::Button>()) {
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        if (small(r) && Overlap(r, gear)) covered.push_back(path(button->gameObject()) + ": a button");
    }
    for (Engine::Image* image : canvas->GetComponentsInChildren<Engine::Image>()) {
        const Rect r = image->GetComponent<RectTransform>()->ScreenRect();
        if (image->color.a > 0.05f && small(r) && Overlap(r, gear))
            covered.push_back(path(image->gameObject()) + ": a picture");
    }
    return covered;
}

}  // namespace

// The settings button hangs below the top bar's right end, over every tab: what each tab
// shows and each popup a tab opens over itself lies clear of it.
TEST_F(MainMenuWindow, TheSettingsButtonCoversNothingOnAnyTabOrItsPopups) {
    auto* screens = Vantor::InterfaceManager::InstanceOrNull();
    ASSERT_TRUE(screens);
    auto* top = screens->GetUIComponent<Vantor::UI::UISideMenuTop>("sideMenuTop");
    auto* bar = screens->GetUIComponent<Vantor::UI::UISideMenuBottom>("sideMenuBottom");
    ASSERT_TRUE(top && top->optionImage && bar);
    const Rect gear = top->optionImage->GetComponent<RectTransform>()->ScreenRect();
    using Bar = Vantor::UI::UISideMenuBottom;
    const std::pair<const char*, void (Bar::*)()> tabs[] = {{"bag", &Bar::OnBagButtonClick},
                                                            {"home", &Bar::OnHomeButtonClick},
                                                            {"shop", &Bar::OnShopButtonClick},
                                                            {"leaderboard", &Bar::OnLeaderboardButtonClick}};
    for (const auto& [name, open] : tabs) {
        (bar->*open)();
        for (int i = 0; i < 90; ++i) window.Frame(dt);
        for (const std::string& c : CoveredBy(world, gear)) ADD_FAILURE() << name << ": " << c;
        // Each popup the tab holds, opened on its own.
        GameObject* root = &screens->GetUI(name)->gameObject();
        for (Vantor::UI::UIPopup* popup : root->GetComponentsInChildren<Vantor::UI::UIPopup>(true)) {
            if (popup->gameObject().activeSelf()) continue;
            popup->gameObject().SetActive(true);
            for (int i = 0; i < 30; ++i) window.Frame(dt);
            for (const std::string& c : CoveredBy(world, gear))
                ADD_FAILURE() << name << " with " << popup->gameObject().name << ": " << c;
            popup->gameObject().SetActive(false);
            window.Frame(dt);
        }
    }
}

namespace {

// The labels under `root` whose wrapped lines do not fit their box: the last ones are cut.
std::vector<std::string> CutLabels(GameObject& root) {
    std::vector<std::string> cut;
    for (Engine::Text* text : root.GetComponentsInChildren<Engine::Text>()) {
        if (text->text.empty() || text->verticalOverflow != Engine::Text::VerticalWrap::Truncate)
            continue;
        const float height = text->GetComponent<RectTransform>()->height();
        if (text->lineCount() > 1 && text->preferredHeight() > height + 1)
            cut.push_back(text->gameObject().name + ": " + text->text);
    }
    return cut;
}

// The labels under `root` that break a word over two lines: a text without blanks (every
// Chinese or Japanese name, a single English word) so broken reads as two words. Sentences
// may wrap after their punctuation.
std::vector<std::string> BrokenWords(GameObject& root) {
    std::vector<std::string> broken;
    for (Engine::Text* text : root.GetComponentsInChildren<Engine::Text>()) {
        const std::string& s = text->text;
        if (s.empty() || s.find_first_of(" \n,.!?") != std::string::npos) continue;
        bool sentence = false;
        for (const char* stop : {"、", "。", "！", "，"}) sentence |= s.find(stop) != std::string::npos;
        if (!sentence && text->lineCount() > 1) broken.push_back(text->gameObject().name + ": " + s);
    }
    return broken;
}

}  // namespace

// Names, grades and captions are laid out for English: in each device language every tab's
// labels keep all their lines and break no word over two (a word too long for its box is set
// smaller instead), and the home tab's heading stays clear of the buttons beside it.
TEST(MenuLanguages, NoLabelOfAnyTabIsCutInAnyDeviceLanguage) {
    for (const char* language : {"en", "ko", "zh", "ja"}) {
        World world;
        world.log.echoToStderr = false;
        GameWindow window{world, GolfSceneStyle::Make(),
                          GameWindow::Options{.width = 540, .height = 960, .offscreen = true,
                                              .spriteAtlas = GOLF_SPRITE_ATLAS}};
        World::Scope scope(world);
        {
            auto device = std::make_unique<Services::DesktopDevice>(world);
            device->language = language;
            Services::Device::Install(world, std::move(device));
        }
        std::string error;
        auto account = Vantor::AccountSetup::Start(world, SourceContent(), error);
        ASSERT_TRUE(account) << error;
        MainMenu::Open(world, SourceContent());
        for (int i = 0; i < 10; ++i) window.Frame(1.f / 60);
        auto* screens = Vantor::InterfaceManager::InstanceOrNull();
        ASSERT_TRUE(screens);
        auto* bar = screens->GetUIComponent<Vantor::UI::UISideMenuBottom>("sideMenuBottom");
        using Bar = Vantor::UI::UISideMenuBottom;
        for (auto open : {&Bar::OnBagButtonClick, &Bar::OnHomeButtonClick, &Bar::OnShopButtonClick,
                          &Bar::OnLeaderboardButtonClick}) {
            (bar->*open)();
            for (int i = 0; i < 60; ++i) window.Frame(1.f / 60);
            for (auto* canvas : world.FindObjectsOfType<Engine::Canvas>(true))
                if (!canvas->gameObject().parent()) {
                    for (const std::string& c : CutLabels(canvas->gameObject()))
                        ADD_FAILURE() << language << " " << canvas->gameObject().name << " " << c;
                    for (const std::string& b : BrokenWords(canvas->gameObject()))
                        ADD_FAILURE() << language << " " << canvas->gameObject().name
                                      << " breaks " << b;
                }
        }
        // The home tab's heading stands between its two buttons.
        GameObject& home = screens->GetUI("home")->gameObject();
        bar->OnHomeButtonClick();
        for (int i = 0; i < 60; ++i) window.Frame(1.f / 60);
        const Rect title = Ink(*home.Find("Title")->GetComponent<Engine::Text>());
        for (const char* beside : {"DailyReward", "FacebookLink"})
            EXPECT_FALSE(Overlap(title, home.Find(beside)->GetComponent<RectTransform>()->ScreenRect()))
                << language << ": the heading runs under " << beside;
        if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
    }
}

