// The home tab's info bubble, the mega deal's tab and its offer, and the studio's mark, drawn
// offscreen as a player sees them; the pictures go to GOLF_HOME_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/GameWindow.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/MainScene.h"
#include "game/shop/CompanyPopup.h"
#include "game/shop/HomeRewardPanel.h"
#include "game/shop/SlotInfoButton.h"
#include "game/shop/UIHome.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"
#include "tests/common/WindowPicture.h"

namespace {

// Three pictures come from one world and one window, in a fixed order: the info bubble, the offer,
// then the studio's popup. The test closes nothing in between, so a step moved or added earlier
// can change the pictures after it.
TEST(HomeScreenshot, TheInfoBubbleTheMegaDealAndTheStudiosMark) {
    Engine::World world(Engine::World::Options{"device", MakeTempFolder().string()});
    world.log.echoToStderr = false;
    Engine::World::Scope scope(world);
    // The language is fixed before the scene loads, so the words in the pictures do not depend on
    // the machine that runs the test.
    LanguageManager::Instance()->Setup(SystemLanguage::English);
    ContentRoot::Set(world, SourceContent());
    Vantor::MainScene::Register(world, {});
    world.sceneManager().LoadScene(Vantor::NetworkManager::MainSceneName);
    world.RunFrames(2);
    Vantor::InterfaceManager* screens = Vantor::InterfaceManager::Instance();
    auto* home = screens->GetUIComponent<Vantor::UI::UIHome>("home");
    ASSERT_NE(home, nullptr);
    auto* panel = home->GetComponentInChildren<HomeRewardPanel>();
    // Both pointers are needed further down: the wait reads megaDealButton through panel without
    // another check.
    ASSERT_TRUE(panel && panel->megaDealButton);
    // The deal has to count as not bought for its tab to be expected; the wait below gives the tab
    // up to 5 seconds to become active.
    PlayerData::Instance()->isBuyMegaDeal = false;
    // Shown, then slid all the way in.
    ASSERT_TRUE(world.RunUntil([&] { return panel->megaDealButton->activeSelf(); }, 5));
    // The tab is already active while it still slides, so activeSelf() cannot tell when it has
    // arrived. These extra 120 frames let it come to rest before the first picture.
    world.RunFrames(120);
    auto* info = home->GetComponentInChildren<Vantor::UI::SlotInfoButton>();
    ASSERT_NE(info, nullptr);
    info->OnButtonClick();
    // The window is opened only once the scene is ready. It is offscreen and 540 by 960, a 9 to 16
    // portrait; if it cannot open, the next line ends the test with the window's own error.
    Engine::GameWindow window(
        world, Engine::SceneStyle{},
        {.width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    CheckPicture(window, "home_info", "GOLF_HOME_SCREENSHOTS", 3);
    home->ShowMegaDealOffer();
    CheckPicture(window, "home_mega_deal", "GOLF_HOME_SCREENSHOTS", 3);
    auto* company = screens->GetPopupComponent<Vantor::UI::CompanyPopup>();
    ASSERT_NE(company, nullptr);
    company->Show(false);
    CheckPicture(window, "company", "GOLF_HOME_SCREENSHOTS", 3);
}

}  // namespace
