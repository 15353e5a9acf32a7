// The result screen of a won and of a lost game against the computer, drawn offscreen over the
// course, and the main scene's options and home tab; the pictures go to GOLF_RESULT_SCREENSHOTS
// when it is set.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/window/GameWindow.h"
#include "game/core/ContentRoot.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/MainScene.h"
#include "game/account/PlayerData.h"
#include "game/shop/CompanyPopup.h"
#include "game/shop/HomeRewardPanel.h"
#include "game/shop/MatchResultScreen.h"
#include "game/shop/OptionPopup.h"
#include "game/shop/SlotInfoButton.h"
#include "game/shop/UIHome.h"
#include "game/texts/LanguageManager.h"
#include "tests/common/TempFolder.h"
#include "tests/common/WindowPicture.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/HeadlessComputerGame.h"

namespace {

struct ResultScreenshot : ::testing::TestWithParam<bool>, HeadlessComputerGame {};

void Picture(Engine::GameWindow& window, const std::string& name) {
    CheckPicture(window, name, "GOLF_RESULT_SCREENSHOTS", 3);
}

Engine::GameWindow::Options Offscreen() {
    return {.width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS};
}

TEST_P(ResultScreenshot, TheResultAsAPlayerSeesIt) {
    const bool humanPlays = GetParam();
    course = "PalmPoint";
    // A draw of the computer's shots this scripted human beats.
    world.random.Seed(3);
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    // A human who never swings scores nothing and loses.
    if (humanPlays) {
        ASSERT_TRUE(PlayToEnd());
    } else {
        ASSERT_TRUE(world.RunUntil(
            [&] { return Manager() && Manager()->GameState() == EGameState::End; }, 600.f));
    }
    auto* screen = Vantor::InterfaceManager::Instance()->GetUIComponent<Vantor::UI::MatchResultScreen>(
        "reward");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(world.RunUntil(
        [&] { return screen->bottomButtonObj && screen->bottomButtonObj->activeInHierarchy(); }, 60.f,
        0.02f));
    EXPECT_EQ(screen->myWin, humanPlays) << Manager()->GetOwnerGolfer()->TurnInfo().totalDistance << " to " << Manager()->GetOtherGolfer()->TurnInfo().totalDistance;

    Engine::GameWindow window(world, Engine::SceneStyle{}, Offscreen());
    ASSERT_TRUE(window.IsOpen()) << window.error();
    Picture(window, humanPlays ? "result_win" : "result_loss");
    // A few seconds later the computer has left: its bubble over the screen.
    ASSERT_TRUE(world.RunUntil(
        [&] { return screen->speechBubbleObj && screen->speechBubbleObj->activeInHierarchy(); },
        15.f, 0.05f));
    Picture(window, humanPlays ? "result_win_left" : "result_loss_left");
}

// The main scene of a new device without a sign-in, two frames in.
struct MainMenuScreenshot : ::testing::Test {
    MainMenuScreenshot() {
        world.log.echoToStderr = false;
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        ContentRoot::Set(world, SourceContent());
        Vantor::MainScene::Register(world, {});
        world.sceneManager().LoadScene(Vantor::NetworkManager::MainSceneName);
        world.RunFrames(2);
    }
    Engine::World world{Engine::World::Options{"device", MakeTempFolder().string()}};
    Engine::World::Scope scope{world};
};
using OptionsScreenshot = MainMenuScreenshot;
using HomeScreenshot = MainMenuScreenshot;

TEST_F(OptionsScreenshot, TheOptionsAsAPlayerSeesThem) {
    auto* options = Vantor::InterfaceManager::Instance()->GetPopupComponent<Vantor::UI::OptionPopup>();
    ASSERT_NE(options, nullptr);
    options->Show(false);
    Engine::GameWindow window(world, Engine::SceneStyle{}, Offscreen());
    ASSERT_TRUE(window.IsOpen()) << window.error();
    Picture(window, "options");
}

// The home tab's info bubble, the mega deal's tab and its offer, and the studio's mark.
TEST_F(HomeScreenshot, TheInfoBubbleTheMegaDealAndTheStudiosMark) {
    Vantor::InterfaceManager* screens = Vantor::InterfaceManager::Instance();
    auto* home = screens->GetUIComponent<Vantor::UI::UIHome>("home");
    ASSERT_NE(home, nullptr);
    auto* panel = home->GetComponentInChildren<HomeRewardPanel>();
    ASSERT_TRUE(panel && panel->megaDealButton);
    PlayerData::Instance()->isBuyMegaDeal = false;
    // Shown, then slid all the way in.
    ASSERT_TRUE(world.RunUntil([&] { return panel->megaDealButton->activeSelf(); }, 5));
    world.RunFrames(120);
    auto* info = home->GetComponentInChildren<Vantor::UI::SlotInfoButton>();
    ASSERT_NE(info, nullptr);
    info->OnButtonClick();
    Engine::GameWindow window(world, Engine::SceneStyle{}, Offscreen());
    ASSERT_TRUE(window.IsOpen()) << window.error();
    Picture(window, "home_info");
    home->ShowMegaDealOffer();
    Picture(window, "home_mega_deal");
    auto* company = screens->GetPopupComponent<Vantor::UI::CompanyPopup>();
    ASSERT_NE(company, nullptr);
    company->Show(false);
    Picture(window, "company");
}

INSTANTIATE_TEST_SUITE_P(Games, ResultScreenshot, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "Won" : "Lost";
                         });

}  // namespace
