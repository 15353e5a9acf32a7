/*
 * Tests the one-button and two-button popups as a player meets them: a popup is created from its
 * template, its text is read back, and taps go through the event system. A tapped popup leaves the
 * world only when the frame is stepped, so Frame() separates what holds right after a tap from
 * what holds once the popup is gone. The last two tests replace templates to check what is logged
 * when one is missing or incomplete.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kez/KezPopup.h"
#include "game/kez/KezTemplates.h"
#include "game/kez/NotiPopup.h"
#include "game/kez/TwoButtonPopup.h"
#include "tests/game/kez/KezPopupProbe.h"

using Kez::KezTemplates;
using Kez::NotiPopup;
using Kez::TwoButtonPopup;

namespace {

class KezPopupTest : public ::testing::Test {
protected:
    // The scope makes this world the current one, which the create calls rely on because they take
    // no world. Capture has to run before a test looks for log lines.
    KezPopupTest() : scope(world), probe(world) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    void Frame() { world.Step(1.f / 60.f); }

    Engine::World world;
    Engine::World::Scope scope;
    KezTesting::KezPopupProbe probe;
};

}  // namespace

TEST_F(KezPopupTest, ShowsTheTitleInBoldThenTheText) {
    // Both parts are put in by replacing the words "Title" and "comment", title first. With "No
    // comment" and "X" the title step gives "<b>No comment</b>\ncomment", and the text step then
    // turns both words into X.
    struct Case {
        const char* title;
        const char* text;
        const char* shown;
    } cases[] = {
        {"Sample", "Start sample", "<b>Sample</b>\nStart sample"},
        // The title goes in first, so its own "comment" is replaced by the text too.
        {"No comment", "X", "<b>No X</b>\nX"},
        // The text goes in last: nothing in it is replaced.
        {"T", "Title and comment", "<b>T</b>\nTitle and comment"},
        {"Title", "comment", "<b>Title</b>\ncomment"},
        {"", "", "<b></b>\n"},
        {"응답성공(JqHttpsObject)", "줄 하나\n줄 둘",
         "<b>응답성공(JqHttpsObject)</b>\n줄 하나\n줄 둘"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Kez::KezPopup::ComposeText(c.title, c.text), c.shown);
        Engine::GameObject* popup = NotiPopup::create(c.title, c.text, [] {});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(KezTesting::KezPopupProbe::Shown(popup), c.shown);
        // At the top level of the current scene.
        EXPECT_EQ(popup->parent(), nullptr);
        EXPECT_EQ(popup->scene(), &world.activeScene());
        auto* noti = popup->GetComponent<NotiPopup>();
        EXPECT_EQ(noti->title(), c.title);
        EXPECT_EQ(noti->text(), c.text);
    }
    Engine::GameObject* two = TwoButtonPopup::create("Q", "Sure?", [](bool) {});
    EXPECT_EQ(KezTesting::KezPopupProbe::Shown(two), "<b>Q</b>\nSure?");
    // The tags style the title instead of showing: it reads bold, the text plain.
    const Engine::Text* label =
        two->Find(Kez::KezPopup::ContentsTextPath)->GetComponent<Engine::Text>();
    EXPECT_EQ(label->PlainText(), "Q\nSure?");
    const std::vector<Engine::TextRun> runs = label->Runs();
    // One run for the bold title and one for everything after it, line break included.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Q");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
}

TEST_F(KezPopupTest, OneButtonPopupCallsItsCallbackOnceAndCloses) {
    int closed = 0;
    Engine::GameObject* popup = NotiPopup::create("T", "X", [&] { ++closed; });
    Frame();
    ASSERT_TRUE(probe.TapYes(popup));
    // The popup still exists here, so the second tap finds the button as well; the count staying
    // at 1 shows that the callback is used up by the first.
    ASSERT_TRUE(probe.TapYes(popup));  // again before the end of the frame
    EXPECT_EQ(closed, 1);
    Frame();
    EXPECT_TRUE(probe.Popups().empty());
}

TEST_F(KezPopupTest, WithoutACallbackTheButtonsDoNothingAndThePopupStays) {
    Engine::GameObject* noti = NotiPopup::create("T", "X", nullptr);
    // Created second, so it covers the other popup and has to be tapped first.
    Engine::GameObject* two = TwoButtonPopup::create("T", "Y", nullptr);
    Frame();
    EXPECT_TRUE(probe.TapYes(two));
    EXPECT_TRUE(probe.TapNo(two));
    Frame();
    two->SetActive(false);  // uncover the one below
    EXPECT_TRUE(probe.TapYes(noti));
    Frame();
    // The taps returning true proves only that the buttons were found; that both popups still
    // exist is the real check.
    EXPECT_EQ(probe.Popups().size(), 1u);  // the inactive one is not listed, but still exists
    EXPECT_EQ(world.FindObjectsOfType<Kez::KezPopup>(true).size(), 2u);
}

TEST_F(KezPopupTest, YesNoPopupAnswersWhichButtonAndCloses) {
    struct Case {
        bool tapYes;
        std::vector<bool> answers;
    } cases[] = {{true, {true}}, {false, {false}}};
    for (const auto& c : cases) {
        // The callback holds a reference to this local vector, so the popup has to be gone before
        // the iteration ends.
        std::vector<bool> answers;
        Engine::GameObject* popup =
            TwoButtonPopup::create("T", "X", [&](bool yes) { answers.push_back(yes); });
        Frame();
        ASSERT_TRUE(c.tapYes ? probe.TapYes(popup) : probe.TapNo(popup));
        // A second tap on either button before the object goes changes nothing.
        probe.TapYes(popup);
        probe.TapNo(popup);
        EXPECT_EQ(answers, c.answers);
        Frame();
        EXPECT_TRUE(probe.Popups().empty());
    }
}

TEST_F(KezPopupTest, TheNewestPopupIsOnTopAndKeepsTouchesOffWhatIsBehind) {
    // A screen button right where the popups' buttons are.
    Engine::GameObject* screen = Engine::CreateUiObject(world, "Screen");
    screen->AddComponent<Engine::Canvas>();
    screen->AddComponent<Engine::GraphicRaycaster>();
    int behind = 0;
    Engine::GameObject* button = Engine::CreateUiObject(world, "Behind", screen);
    auto* rt = button->GetComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over its whole parent, so
    // it lies under every point tapped below.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>()->onClick.Add([&] { ++behind; });

    std::vector<std::string> heard;
    Engine::GameObject* first = NotiPopup::create("A", "first", [&] { heard.push_back("first"); });
    NotiPopup::create("B", "second", [&] { heard.push_back("second"); });
    Frame();
    // The tap is aimed at the first popup's button but lands on the second, which lies above it.
    // Only after the next frame does the same tap reach the first.
    ASSERT_TRUE(probe.TapYes(first));  // both popups' yes buttons sit at the same place
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    Frame();
    EXPECT_EQ(probe.ShownTexts(), std::vector<std::string>{"<b>A</b>\nfirst"});
    // The backdrop outside the panel takes the touch; the screen behind never hears it.
    probe.events().PointerDown(0, {20, 20});
    probe.events().PointerUp(0, {20, 20});
    EXPECT_EQ(heard.size(), 1u);
    ASSERT_TRUE(probe.TapYes(first));
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));
    Frame();
    EXPECT_EQ(behind, 0);
    // With both popups gone the same button reacts, so the earlier count of 0 came from the popups
    // holding touches back and not from a dead button.
    ASSERT_TRUE(probe.Tap(button));
    EXPECT_EQ(behind, 1);
}

TEST_F(KezPopupTest, AMissingTemplateIsALogLineAndNoPopup) {
    // Templates are registered per world, so this replacement does not carry over to other tests.
    KezTemplates::Of(world).Register(KezTemplates::NotiPopupName, nullptr);
    int closed = 0;
    EXPECT_EQ(NotiPopup::create("T", "X", [&] { ++closed; }), nullptr);
    EXPECT_TRUE(world.log.Contains("resource template not found : Prefabs/KezUtil/NotiPopup"));
    EXPECT_TRUE(probe.Popups().empty());
    // The other template is still there.
    EXPECT_NE(TwoButtonPopup::create("T", "X", nullptr), nullptr);
}

TEST_F(KezPopupTest, ATemplateWithoutTheChildPathsOrTheComponentIsReported) {
    // A layout of the app's own with the text but no buttons.
    KezTemplates::Of(world).Register(KezTemplates::TwoButtonPopupName, [](Engine::World& w) {
        Engine::GameObject* root = Engine::CreateUiObject(w, "Custom");
        Engine::GameObject* panel = Engine::CreateUiObject(w, "Panel", root);
        Engine::CreateUiObject(w, "ContentsText", panel)->AddComponent<Engine::Text>();
        root->AddComponent<TwoButtonPopup>();
        return root;
    });
    // Creation goes on despite the missing buttons: the popup is returned and shows its text, and
    // each path not found gets its own log line.
    Engine::GameObject* popup = TwoButtonPopup::create("T", "X", [](bool) {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "Custom");
    EXPECT_EQ(KezTesting::KezPopupProbe::Shown(popup), "<b>T</b>\nX");
    EXPECT_TRUE(world.log.Contains("Custom : child not found : Panel/Buttons/BtnYes"));
    EXPECT_TRUE(world.log.Contains("Custom : child not found : Panel/Buttons/BtnNo"));

    KezTemplates::Of(world).Register(KezTemplates::NotiPopupName, [](Engine::World& w) {
        return Engine::CreateUiObject(w, "Bare");
    });
    Engine::GameObject* bare = NotiPopup::create("T", "X", [] {});
    // A template without the popup component still yields its object, so a non-null result alone
    // does not mean a working popup; the log line tells the difference.
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(
        world.log.Contains("popup component not found in template : Prefabs/KezUtil/NotiPopup"));
}
