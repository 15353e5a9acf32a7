/*
 * Starts the intro scene in a fresh world for each case and checks which language is chosen and
 * that the main scene follows. A case sets up the device language and, for a returning player, a
 * login record and a saved preference before the scene loads, because the intro screen reads them
 * once it runs. The world is then stepped until the main scene is active, and the language manager
 * is examined.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/account/IntroScreen.h"
#include "game/texts/LanguageManager.h"
#include "services/device/DesktopDevice.h"

namespace {

TEST(IntroScreen, PicksTheLanguageAndActivatesTheMainScene) {
    struct Case {
        const char* record;  // nullptr: a first start
        // Written to the preferences when record is set. It decides for a returning player: 23
        // gives Korean and 10 English, though the record says 10 both times.
        int savedLanguage;
        const char* deviceLanguage;
        SystemLanguage expected;
    } cases[] = {
        {nullptr, 0, "ko", SystemLanguage::Korean},
        {nullptr, 0, "fr", SystemLanguage::English},
        // A returning player keeps the language chosen in the game, not the device's.
        {R"({"isFirstLogin":false,"loginType":3,"Language":10})", 23, "en", SystemLanguage::Korean},
        {R"({"isFirstLogin":false,"loginType":3,"Language":10})", 10, "ko",
         SystemLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceLanguage);
        Engine::World world;
        world.log.echoToStderr = false;
        Engine::World::Scope scope(world);
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->language = c.deviceLanguage;
        Services::Device::Install(world, std::move(device));
        if (c.record) {
            world.dataFolder().WriteText("LoginInfo.bytes", c.record);
            world.prefs().SetInt("Language", c.savedLanguage);
        }
        bool mainBuilt = false;
        world.sceneManager().Register("IntroScene", [](Engine::World& w, Engine::Scene&) {
            w.CreateGameObject("IntroScreen")->AddComponent<IntroScreen>();
        });
        world.sceneManager().Register(IntroScreen::MAINSCENE,
                                      [&](Engine::World&, Engine::Scene&) { mainBuilt = true; });
        ASSERT_TRUE(world.sceneManager().LoadScene("IntroScene"));
        // Gives up after 120 frames, 2 simulated seconds; the check below then reports the scene
        // that is still active.
        for (int i = 0; i < 120 && world.sceneManager().GetActiveScene().name() != "MainScene"; ++i)
            world.Step(1.f / 60.f);
        EXPECT_EQ(world.sceneManager().GetActiveScene().name(), "MainScene");
        EXPECT_TRUE(mainBuilt);
        ASSERT_NE(LanguageManager::InstanceOrNull(), nullptr);
        EXPECT_TRUE(LanguageManager::InstanceOrNull()->IsInit());
        EXPECT_EQ(LanguageManager::InstanceOrNull()->Language(), c.expected);
    }
}

}  // namespace
