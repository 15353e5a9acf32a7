// The options popup of the main scene: its switches kept over a restart, and the language it
// switches relabelling the open screens.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameSetting.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/MainScene.h"
#include "game/shop/OptionPopup.h"
#include "game/shop/UISideMenuTop.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/LanguagePopup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

namespace {

using namespace Vantor;
using Engine::World;

// The main scene on one device whose data folder outlives it.
struct Device {
    // Members are built before this body runs, so the Instance() calls below already find the
    // world's scope in place. Language, content root and scene registration are all set before
    // LoadScene, and two frames then run so that the tests start on a scene that has been stepped.
    explicit Device(const std::filesystem::path& folder)
        : world(World::Options{"device", folder.string()}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        ContentRoot::Set(world, SourceContent());
        MainScene::Register(world, {});
        world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        Step(2);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    }
    // Taps the top bar's settings button.
    UI::OptionPopup* OpenOptions() {
        // The button's onClick is invoked directly, so no touch position or hit test plays a part.
        // One frame passes before the popup is fetched, and the first test then checks that it is
        // displayed.
        auto* top = InterfaceManager::Instance()->GetUIComponent<UI::UISideMenuTop>("sideMenuTop");
        top->gameObject().Find("Setting")->GetComponent<Engine::Button>()->onClick.Invoke();
        Step(1);
        return InterfaceManager::Instance()->GetPopupComponent<UI::OptionPopup>();
    }
    static std::string Sprite(const Engine::Ref<Engine::Image>& image) { return image->sprite; }

    // The order of these two members matters: scope refers to world, so it must be built after it
    // and, since members are destroyed in reverse, let go before it.
    World world;
    World::Scope scope{world};
};

TEST(Options, TheSwitchesAreStoredWhenThePopupClosesAndReadBackAfterARestart) {
    // The folder is made outside the inner block because both devices use it. The first world is
    // destroyed at the end of that block, so the second Device starts on the same data as a
    // restarted game would.
    const std::filesystem::path folder = MakeTempFolder();
    {
        Device d(folder);
        UI::OptionPopup* options = d.OpenOptions();
        ASSERT_TRUE(options && options->IsDisplayed());
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test that leaves the version number itself open.
        EXPECT_EQ(options->versionText->text.rfind("Version : ", 0), 0u);
        // The quality setting is read before the toggle, not assumed. If it was on, one click must
        // bring the frame rate to 30; if it was off, to 60.
        const bool quality = GameSetting::Instance()->IsUsableQulity();
        options->OnSoundToggleClick();
        options->OnVibrationToggleClick();
        options->OnQulityToggleClick();
        // One click leads to off, so sound has to be on in a new data folder.
        EXPECT_FALSE(GameSetting::Instance()->IsUsableSound());
        EXPECT_EQ(d.world.time.targetFrameRate, quality ? 30 : 60);
        // Sprite 1 is the look of a switch that is off and sprite 0 of one that is on, as the last
        // check of this test spells out.
        EXPECT_EQ(Device::Sprite(options->imageSoundToggle), options->toggleSprites[1]);
        // The back key closes it, which stores the switches.
        d.world.GetSystem<Engine::Input>().PressBackKey();
        // The key press takes effect in the next frame, so the popup is checked only after this
        // step.
        d.Step(1);
        EXPECT_FALSE(options->IsDisplayed());
    }
    Device d(folder);
    GameSetting* settings = GameSetting::Instance();
    EXPECT_FALSE(settings->IsUsableSound());
    EXPECT_FALSE(settings->IsUsableVibration());
    UI::OptionPopup* options = d.OpenOptions();
    EXPECT_EQ(Device::Sprite(options->imageSoundToggle), options->toggleSprites[1]);
    EXPECT_EQ(Device::Sprite(options->imageViberationToggle), options->toggleSprites[1]);
    // The quality switch has no fixed start value here, so its sprite is compared with the setting
    // as read back: index 0 for on, 1 for off.
    EXPECT_EQ(Device::Sprite(options->imageQulityToggle),
              options->toggleSprites[settings->IsUsableQulity() ? 0 : 1]);
}

// The label with a text-table key, among the scene's.
Engine::Text* LabelOf(World& world, const std::string& key) {
    // The first component with this id and a text set wins. A key that no label carries gives
    // nullptr, which the caller asserts against before it reads the text.
    for (ContextComponent* c : world.FindObjectsOfType<ContextComponent>(true))
        if (c->id == key && c->text) return c->text.Get();
    return nullptr;
}

TEST(Options, TheLanguageChosenThereRelabelsTheOpenScreens) {
    Device d(MakeTempFolder());
    UI::OptionPopup* options = d.OpenOptions();
    options->OnLanguageButtonClick();
    ASSERT_TRUE(options->languagePopup->gameObject().activeSelf());
    // The entry is found by its place in the panel, not by its caption; that it stands for Korean
    // is confirmed by the language check further down.
    Engine::GameObject* korean = options->languagePopup->gameObject().Find("Panel/Language1");
    ASSERT_NE(korean, nullptr);
    korean->GetComponent<Engine::Button>()->onClick.Invoke();
    d.Step(2);
    EXPECT_FALSE(options->languagePopup->gameObject().activeSelf());
    LanguageManager* lm = LanguageManager::Instance();
    EXPECT_EQ(lm->Language(), SystemLanguage::Korean);
    // Each label must equal the table's text in the new language. The check against an empty
    // string is needed too, because a key without text could leave both sides empty and still
    // equal. The trace names the key that failed.
    for (const char* key : {"OPTION_TITLE", "OPTION_COUPON", "LEADER_RANK"}) {
        SCOPED_TRACE(key);
        Engine::Text* label = LabelOf(d.world, key);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, lm->GetUIText(key));
        EXPECT_NE(label->text, "");
    }
}

}  // namespace
