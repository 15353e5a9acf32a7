// The result screen of a won and of a lost game against the computer, drawn offscreen over the
// course; the pictures go to GOLF_RESULT_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/window/GameWindow.h"
#include "game/shop/MatchResultScreen.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/HeadlessComputerGame.h"

namespace {

struct ResultScreenshot : ::testing::TestWithParam<bool>, HeadlessComputerGame {};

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

    Engine::GameWindow window(world, Engine::SceneStyle{},
                              Engine::GameWindow::Options{.width = 540,
                                                          .height = 960,
                                                          .offscreen = true,
                                                          .spriteAtlas = GOLF_SPRITE_ATLAS});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    for (int i = 0; i < 3; ++i) window.Frame(1.f / 60.f);
    auto image = window.ReadPixels();
    ASSERT_TRUE(image);
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < image->height; y += 6)
        for (int x = 0; x < image->width; x += 6) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            colours.insert({p[0], p[1], p[2]});
        }
    EXPECT_GE(colours.size(), 12u);
    if (const char* dir = std::getenv("GOLF_RESULT_SCREENSHOTS")) {
        std::string error;
        EXPECT_TRUE(window.SaveScreenshot(
            std::filesystem::path(dir) / (humanPlays ? "result_win.png" : "result_loss.png"), &error))
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, ResultScreenshot, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "Won" : "Lost";
                         });

}  // namespace
