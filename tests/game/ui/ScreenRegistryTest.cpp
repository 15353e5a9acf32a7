/*
 * Checks the registry that shows and hides screens and popups by id, hands the back key to the
 * popup on top, and stores the last map choice in the data folder. The fixture builds one
 * InterfaceManager in a world and its helpers create objects, give them an id and register them.
 * Tests then run a frame so that the components start, call the registry and look at the objects'
 * flags, scale and active state. Log lines are captured, so failed lookups can be counted as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPopup.h"

using namespace Engine;
using namespace Vantor;

namespace {

// A popup that counts how often it was hidden (the back key runs the override).
struct CountingPopup : UI::UIPopup {
    int hides = 0;
    void Hide(bool bAnimation) override {
        ++hides;
        UIPopup::Hide(bAnimation);
    }
};

struct OtherScreen : UI::UIBase {
    // Counts activations, which tells a screen that was shown again from one that was simply left
    // alone.
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class ScreenRegistryTest : public ::testing::Test {
protected:
    ScreenRegistryTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        im = world.CreateGameObject("Interface")->AddComponent<InterfaceManager>();
    }
    template <class T = UI::UIBase>
    T* AddScreen(const std::string& id) {
        T* screen = CreateUiObject(world, id.c_str())->AddComponent<T>();
        screen->id = id;
        im->RegisterUI(screen);
        return screen;
    }
    template <class T = UI::UIPopup>
    T* AddPopup(const std::string& id, bool forceHide = true) {
        // With forceHide the popup joins the stack that the back key closes from the top; without
        // it the popup can be open but is not listed and ignores the key.
        T* popup = CreateUiObject(world, id.c_str())->AddComponent<T>();
        popup->id = id;
        popup->isForceHide = forceHide;
        im->RegisterPopup(popup);
        return popup;
    }
    void Frame() { world.Step(1.f / 60.f); }
    void BackKey() {
        // The press only waits in the input system; the frame that follows lets the registry react
        // to it.
        world.GetSystem<Input>().PressBackKey();
        Frame();
    }
    int Logged(const std::string& line) const {
        int n = 0;
        // Adds 1 for each entry that equals the line as a whole, so a longer message containing it
        // does not count.
        for (const LogEntry& e : world.log.Captured()) n += e.message == line;
        return n;
    }

    World world;
    World::Scope scope{world};
    InterfaceManager* im = nullptr;
};

}  // namespace

TEST_F(ScreenRegistryTest, TheBackKeyClosesTheLastShownPopupThenRaisesTheEscapeEvents) {
    auto* first = AddPopup<CountingPopup>("first");
    auto* second = AddPopup<CountingPopup>("second");
    auto* stays = AddPopup<CountingPopup>("stays", false);
    int escapes = 0;
    im->onEscapeEvents.Add([&] { ++escapes; });
    Frame();

    im->ShowPopup("first", true);
    im->ShowPopup("stays", false);
    im->ShowPopup("second", false);
    im->ShowPopup("second", true);  // shown already: no second entry
    // The list follows the order of showing, which is why the next key closes second before first.
    // The popup without forceHide is missing although it is open.
    EXPECT_EQ(im->DisplayedPopups(), (std::vector<UI::UIPopup*>{first, second}));

    BackKey();
    EXPECT_FALSE(second->IsDisplayed());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_TRUE(first->IsDisplayed());
    // One key press runs the popup's own Hide exactly once, so overrides can rely on being called
    // on this path too.
    EXPECT_EQ(second->hides, 1);
    BackKey();
    EXPECT_FALSE(first->IsDisplayed());
    EXPECT_FALSE(im->IsDisplayedPopup());
    EXPECT_EQ(escapes, 0);

    // Only a popup off the stack is open: the key goes to the scene's handlers.
    BackKey();
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(stays->IsDisplayed());
    EXPECT_EQ(stays->hides, 0);
    // Once the escape handlers have run, the key is used up and nothing is left for the app to
    // take.
    EXPECT_FALSE(world.GetSystem<Input>().TakeBackKey());
}

TEST_F(ScreenRegistryTest, WithoutEscapeHandlersAnUnusedKeyStaysForTheApp) {
    AddPopup("stays", false);
    Frame();
    im->ShowPopup("stays", false);
    BackKey();
    EXPECT_TRUE(im->GetPopup("stays")->IsDisplayed());
    // No stacked popup and no handler wanted the key, so it is still pending after the frame and
    // can be taken here.
    EXPECT_TRUE(world.GetSystem<Input>().TakeBackKey());
}

TEST_F(ScreenRegistryTest, APopupDestroyedWhileOpenDoesNotBlockTheBackKey) {
    auto* below = AddPopup("below");
    auto* gone = AddPopup("gone");
    Frame();
    im->ShowPopup("below", false);
    im->ShowPopup("gone", false);
    // The popup is destroyed while it is on top of the stack. The single key press below must skip
    // that entry and close the next popup, not be spent on the dead one.
    world.DestroyImmediate(&gone->gameObject());
    BackKey();
    EXPECT_FALSE(below->IsDisplayed());
}

TEST_F(ScreenRegistryTest, PopupsHideShrunkOrSwitchedOffAndComeBackAtFullSize) {
    auto* popup = AddPopup("p");
    auto* switched = AddPopup("s");
    // Selects the other way of hiding: the object is switched off, where the default keeps it
    // active at scale zero.
    switched->bActived = true;
    GameObject* panel = CreateUiObject(world, "Panel", &popup->gameObject());
    // The opening punch swings this child. The popup's own transform jumps straight to full size,
    // so the two scales are checked separately.
    popup->animRectTr = panel->GetComponent<RectTransform>();
    Frame();
    // Hidden after start: scale zero, still active.
    EXPECT_EQ(popup->transform().localScale(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(popup->gameObject().activeSelf());

    im->ShowPopup("p", true);
    EXPECT_EQ(popup->transform().localScale(), (Vector3{1, 1, 1}));
    world.RunFor(0.1f);
    EXPECT_NE(panel->transform().localScale(), (Vector3{1, 1, 1})) << "the punch swings";
    // Now 0.4 s after showing, the punch is over and the panel must be back at its resting scale.
    world.RunFor(0.3f);
    EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f) << "and settles back";

    im->HidePopup("p", true);
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->transform().localScale(), (Vector3{0, 0, 0}));
    im->ShowPopup("p", false);
    EXPECT_EQ(popup->transform().localScale(), (Vector3{1, 1, 1}));

    im->ShowPopup("s", false);
    im->HidePopup("s", true);
    EXPECT_FALSE(switched->gameObject().activeSelf());
    im->ShowPopup("s", false);
    EXPECT_TRUE(switched->gameObject().activeSelf());
}

TEST_F(ScreenRegistryTest, TimedHidesFireAfterTheirDuration) {
    auto* popup = AddPopup("timeOut");
    Frame();
    im->ShowAndHidePopup("timeOut", 2, false, false);
    world.RunFor(1.9f);
    EXPECT_TRUE(popup->IsDisplayed());
    // Shown again meanwhile: the registry's timer still fires.
    im->ShowAndHidePopup("timeOut", 5, false, false);
    // The first timer was set for 2 s and 1.9 s have passed. At 2.1 s the popup is gone, although
    // the second call asked for 5 s more, so showing again does not push the running timer back.
    world.RunFor(0.2f);
    EXPECT_FALSE(popup->IsDisplayed());

    // The popup's own timed hide, called without the registry. It must also leave the registry's
    // list of open popups empty.
    popup->ShowAndHide(1, "", false, false);
    world.RunFor(1.1f);
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_FALSE(im->IsDisplayedPopup());
}

TEST_F(ScreenRegistryTest, ScreensShowOneAtATimeByIdAndAreFoundByType) {
    auto* home = AddScreen("home");
    auto* shop = AddScreen<OtherScreen>("shop");
    auto* hud = AddScreen<UI::GameHUD>("gameInfo");
    auto* loading = AddScreen<UI::UILoading>("loading");
    Frame();
    EXPECT_EQ(im->DisplayedScreenName, "");
    EXPECT_EQ(im->GetUIComponent<UI::GameHUD>(), hud);
    EXPECT_EQ(im->GetUIComponent<UI::GameHUD>("gameInfo"), hud);
    // The id exists but belongs to a screen of another type, so the typed lookup gives null
    // instead of a wrong cast.
    EXPECT_EQ(im->GetUIComponent<UI::GameHUD>("home"), nullptr);
    EXPECT_EQ(im->GetUIComponent<OtherScreen>(), shop);

    EXPECT_EQ(im->Show("home"), home);
    EXPECT_TRUE(home->IsDisplayed());
    EXPECT_EQ(im->Show("shop"), shop);
    EXPECT_FALSE(home->IsDisplayed());
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_TRUE(shop->gameObject().activeSelf());
    EXPECT_EQ(im->DisplayedScreenName, "shop");

    // An overlay leaves the screen below open.
    im->Show("home", true);
    // With the overlay flag the previous screen is not closed, yet the displayed name moves on to
    // the overlay. The name therefore tells which screen was shown last, not which ones are open.
    EXPECT_TRUE(shop->IsDisplayed());
    EXPECT_TRUE(shop->gameObject().activeSelf());
    EXPECT_EQ(im->DisplayedScreenName, "home");

    // Hide keeps the name; showing the displayed screen again re-enables it.
    im->Hide("home");
    EXPECT_EQ(im->DisplayedScreenName, "home");
    // The name still says home, so this call first makes shop the displayed screen. Only the next
    // one is a true repeat, and the count is taken in between.
    im->Show("shop");
    int enables = shop->enables;
    im->Show("shop");
    EXPECT_EQ(shop->enables, enables + 1);

    im->HideLoading();
    EXPECT_FALSE(loading->gameObject().activeSelf());
    im->ShowLoading();
    EXPECT_TRUE(loading->gameObject().activeSelf());
    // Loading is switched through its object's active state alone and never gets the displayed
    // flag.
    EXPECT_FALSE(loading->IsDisplayed()) << "the overlay is no screen change";
}

TEST_F(ScreenRegistryTest, LookupsOfMissingIdsAreLoggedTypedOnesAreSilent) {
    AddScreen("home");
    AddPopup("errorPopup");
    Frame();
    // Drops whatever registration and start have logged, so that the total below covers the
    // lookups only.
    world.log.ClearCaptured();
    EXPECT_EQ(im->GetUI("nowhere"), nullptr);
    EXPECT_EQ(im->GetPopup("nowhere"), nullptr);
    EXPECT_EQ(im->Show("nowhere"), nullptr);
    EXPECT_EQ(im->ShowPopup("missing", true), nullptr);
    // Two entries, because Show looks the screen up by the same route as GetUI and logs the same
    // miss.
    EXPECT_EQ(Logged("[InterfaceManager] Find not 'nowhere' UI class"), 2);
    EXPECT_EQ(Logged("[InterfaceManager] Find not 'nowhere' Popup class"), 1);
    EXPECT_EQ(Logged("[InterfaceManager] Find not 'missing' Popup class"), 1);
    EXPECT_EQ(im->GetPopupComponent<UI::UIPopup>("nowhere"), nullptr);
    EXPECT_EQ(im->GetUIComponent<UI::GameHUD>(), nullptr);
    // Two screen misses and two popup misses make four; the typed lookups just above, by id and by
    // type alone, have added nothing.
    EXPECT_EQ(world.log.Captured().size(), 4u);
    // Ids are exact.
    EXPECT_EQ(im->GetUI("Home"), nullptr);
}

TEST_F(ScreenRegistryTest, StartSetsTheDragThresholdAndTheGroupAlphas) {
    auto* events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    // Set before the first frame, since the drag threshold is worked out from the screen's dpi
    // when the manager starts.
    Screen::Of(world).dpi = 420;
    auto* group = CreateUiObject(world, "Group")->AddComponent<CanvasGroup>();
    // The empty slot is deliberate: setting the alpha has to pass over it and still reach the real
    // group.
    im->canvasGroups = {group, nullptr};
    Frame();
    EXPECT_EQ(events->pixelDragThreshold, 82);
    EXPECT_EQ(Logged("InterfaceManager pixelDragThreshold 82"), 1);
    im->SetGroupAlpha(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
}

TEST_F(ScreenRegistryTest, TheLastOneOnOneChoiceIsKeptForTheNextScene) {
    im->SetSelectedMapData("EagleRidge", ERuleType::AddOn);
    // The file is read only after the manager is gone, so the choice must have been written by
    // then. The rule type is stored as its number, 2 for AddOn, which makes that value part of the
    // saved format.
    world.DestroyImmediate(&im->gameObject());
    EXPECT_EQ(world.dataFolder().ReadText(InterfaceManager::DataFileName),
              R"({"selectedTeeName":"EagleRidge","selectedRuleType":2})");
    auto* next = world.CreateGameObject("Interface")->AddComponent<InterfaceManager>();
    // No frame has run since the component was added, so the record is loaded on creation and can
    // be read at once.
    EXPECT_EQ(next->Data().selectedTeeName, "EagleRidge");
    EXPECT_EQ(next->Data().selectedRuleType, ERuleType::AddOn);
    // Removed before the damaged text is written, so that nothing this manager might still save
    // can replace it.
    world.DestroyImmediate(&next->gameObject());

    // A damaged record starts anew.
    world.dataFolder().WriteText(InterfaceManager::DataFileName, "{\"selectedTeeName\":");
    auto* fresh = world.CreateGameObject("Interface")->AddComponent<InterfaceManager>();
    EXPECT_EQ(fresh->Data().selectedTeeName, "");
    EXPECT_EQ(fresh->Data().selectedRuleType, ERuleType::None);
}
