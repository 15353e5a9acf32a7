/*
 * Checks that the InterfaceManager acts as the MatchScreens of its World. Screens and popups are
 * registered with the manager, then asked for through MatchScreens::Of as a match would do. Once
 * the manager's object is destroyed, the same call still returns an object, but one that finds no
 * screen.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/GameHUD.h"
#include "game/core/MatchScreens.h"
#include "game/ui/UIBallList.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/UILoading.h"

using namespace Engine;
using namespace Vantor;

namespace {

struct ScreensTest : ::testing::Test {
    // The World's log is captured instead of being echoed to stderr.
    ScreensTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    // Gives the screen its id before registering it, since the tests ask for screens by id.
    template <class T>
    T* AddScreen(const char* id) {
        T* screen = world.CreateGameObject(id)->AddComponent<T>();
        screen->id = id;
        InterfaceManager::Instance()->RegisterUI(screen);
        return screen;
    }
    World world;
    // Declared after world because members are built in this order. It is in place before a test
    // calls InterfaceManager::Instance().
    World::Scope scope{world};
};

}  // namespace

TEST_F(ScreensTest, TheInterfaceManagerAnswersTheMatchForItsWorldWhileItLives) {
    auto* hud = AddScreen<UI::GameHUD>("gameInfo");
    auto* list = AddScreen<UI::UIBallList>("ballList");
    AddScreen<UI::UILoading>("loading");
    auto* notice = UI::NoticePopup::Build(world, nullptr);
    InterfaceManager::Instance()->RegisterPopup(notice);

    MatchScreens& screens = MatchScreens::Of(world);
    // The cast yields the MatchScreens part of the manager, whose address may differ from that of
    // the whole object.
    EXPECT_EQ(&screens, static_cast<MatchScreens*>(InterfaceManager::Instance()));
    EXPECT_EQ(screens.Screen<UI::GameHUD>("gameInfo"), hud);
    EXPECT_EQ(screens.Screen<UI::UIBallList>(), list);
    EXPECT_EQ(screens.Screen<UI::UIBallList>("gameInfo"), nullptr);  // by id, then by type

    bool confirmed = false;
    EXPECT_TRUE(screens.ShowNotice("Leave?", [&] { confirmed = true; }));
    EXPECT_EQ(notice->GetMessage(), "Leave?");
    notice->OnYesButtonClick();
    EXPECT_TRUE(confirmed);
    // With no error popup registered the call reports false, so the caller knows that nobody will
    // answer.
    EXPECT_FALSE(screens.ShowError("no error popup here", {}));
    bool loaded = false;
    // The callback has run by the time the call returns; no frame is stepped here.
    EXPECT_TRUE(screens.HideLoadingThen([&] { loaded = true; }));
    EXPECT_TRUE(loaded);

    world.DestroyImmediate(&InterfaceManager::Instance()->gameObject());
    // Only the old address is compared; the object behind it is gone.
    EXPECT_NE(&MatchScreens::Of(world), &screens);
    EXPECT_EQ(MatchScreens::Of(world).Screen<UI::GameHUD>("gameInfo"), nullptr);
}
