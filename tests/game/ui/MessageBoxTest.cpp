/*
 * Works the notice, error and reward boxes the way a player does, with taps through the event
 * system and the back key. A test shows a box, usually steps a frame, taps a button and counts how
 * often the callbacks ran. The main rule is that one showing gives at most one answer, even when
 * several taps arrive in the same frame. The boxes differ in what they do with the back key, with
 * a second message and with callbacks left out. The last test covers the simple error box, which
 * it builds itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/CommonErrorPopup.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/RewardPopup.h"

using namespace Engine;
using namespace Vantor;
using UI::CommonErrorPopup;
using UI::ErrorPopup;
using UI::NoticePopup;
using UI::RewardPopup;

namespace {

// The three boxes of a scene on one canvas, tapped through the World's event
// system as a finger would.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        // The captions and messages expected below are those of the English column.
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = CreateUiObject(world, "Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<GraphicRaycaster>();
        im = canvas->AddComponent<InterfaceManager>();
        notice = NoticePopup::Build(world, canvas);
        error = ErrorPopup::Build(world, canvas);
        reward = RewardPopup::Build(world, canvas);
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (UI::UIPopup* p : {static_cast<UI::UIPopup*>(notice), static_cast<UI::UIPopup*>(error),
                               static_cast<UI::UIPopup*>(reward)})
            im->RegisterPopup(p);
        // The id by which the quit form test asks the manager for this box.
        error->id = "errorPopup";
        Frame();
    }
    // One step of a sixtieth of a second.
    void Frame() { world.Step(1.f / 60.f); }
    // Taps the centre of `path` below the box's panel; false when it is not there
    // or switched off.
    bool Tap(UI::UIPopup* box, const std::string& path) {
        GameObject* g = box->gameObject().Find("Panel/" + path);
        if (!g || !g->activeInHierarchy()) return false;
        const Vector2 at = g->GetComponent<RectTransform>()->ScreenRect().center();
        // Press and release at the same point with no step between them, so two taps in a row fall
        // into one frame.
        events->PointerDown(0, at);
        events->PointerUp(0, at);
        // True means that the button was there and switched on, not that the box accepted the tap.
        return true;
    }
    std::string Label(UI::UIPopup* box, const std::string& path) {
        GameObject* g = box->gameObject().Find("Panel/" + path);
        // The marker makes a wrong path show up as a mismatch instead of reading through a null
        // pointer.
        return g ? g->GetComponent<Text>()->text : "<none>";
    }
    void BackKey() {
        world.GetSystem<Input>().PressBackKey();
        // The press is followed by a step, so the boxes have dealt with it when this returns.
        Frame();
    }

    World world;
    // Declared after world and so built after it, but before the constructor body, which already
    // uses Instance().
    World::Scope scope{world};
    EventSystem* events = nullptr;
    InterfaceManager* im = nullptr;
    NoticePopup* notice = nullptr;
    ErrorPopup* error = nullptr;
    RewardPopup* reward = nullptr;
};

}  // namespace

TEST_F(MessageBoxTest, TheNoticeAnswersEachQuestionOnceAndDropsASecondOne) {
    int yes = 0, no = 0, later = 0;
    notice->Show("Leave the game?", [&] { ++yes; }, true, [&] { ++no; }, true);
    notice->Show("Another question", [&] { ++later; }, false, {}, true);  // dropped
    Frame();
    EXPECT_EQ(notice->GetMessage(), "Leave the game?");
    // With a refuse button beside it, the yes button moves to the side; alone it stands at 0, as
    // checked further down.
    EXPECT_EQ(notice->yesBtnRectTr->anchoredPosition().x, NoticePopup::PairedButtonX);
    EXPECT_EQ(Label(notice, "Yes/Text"), "YES");
    EXPECT_EQ(Label(notice, "No/Text"), "NO");
    EXPECT_EQ(im->DisplayedPopups(), (std::vector<UI::UIPopup*>{notice}));
    ASSERT_TRUE(Tap(notice, "No"));
    // The results of the repeated taps are not asserted, since the box may be closed by then. What
    // counts is that no stays at 1 and yes at 0.
    Tap(notice, "No");  // again in the same frame
    Tap(notice, "Yes");
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    // The second question was dropped, not queued: answering the first does not bring it up.
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(notice->IsDisplayed());
    EXPECT_FALSE(im->IsDisplayedPopup());

    // A yes that asks again is dropped: the box is still open while it runs.
    notice->Show("Once", [&] {
        ++yes;
        notice->Show("Again", [&] { ++later; }, false, {}, false);
    }, false, {}, false);
    Frame();
    EXPECT_EQ(notice->yesBtnRectTr->anchoredPosition().x, 0);
    EXPECT_FALSE(notice->RefuseButtonShown());
    ASSERT_TRUE(Tap(notice, "Yes"));
    Tap(notice, "Yes");
    // The first question left yes at 0, so this 1 comes from the single accepted tap.
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(notice->IsDisplayed());
}

TEST_F(MessageBoxTest, TheBackKeyClosesTheNoticeWithoutAnAnswerButNotTheErrorBox) {
    int answers = 0;
    error->Show("Server down", [&] { ++answers; });
    notice->Show("Sure?", [&] { ++answers; }, true, [&] { ++answers; }, false);
    // The notice is open together with the error box, and the first press closes only the notice.
    // The second press finds just the error box, which stays.
    BackKey();
    EXPECT_FALSE(notice->IsDisplayed());
    BackKey();
    EXPECT_TRUE(error->IsDisplayed()) << "an error waits for its answer";
    // Shown with its own callback, the error box is not counted among the manager's popups,
    // although it is open.
    EXPECT_FALSE(im->IsDisplayedPopup());
    // Closing by the back key is not a refusal: neither the yes nor the no callback of the notice
    // has run.
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(Tap(error, "Yes"));
    Tap(error, "Yes");
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(error->IsDisplayed());
}

TEST_F(MessageBoxTest, EmptyMessagesAndMissingTextsShowNothing) {
    notice->Show("", [] {}, false, {}, true);
    // A missing key looks up as empty text, so it is treated like the empty message above.
    notice->ShowUIText("NO_SUCH_KEY");
    notice->ShowUITextEmptyNotShow("NO_SUCH_KEY");
    error->Show("", {});
    EXPECT_FALSE(notice->IsDisplayed());
    EXPECT_FALSE(error->IsDisplayed());
    EXPECT_FALSE(im->IsDisplayedPopup());
    // The same call with a known key opens the box, which shows that the key made the difference.
    notice->ShowUIText("YES");
    EXPECT_EQ(notice->GetMessage(), "YES");
}

TEST_F(MessageBoxTest, ATimedNoticeClosesItselfUnlessTheBackKeyWasFirst) {
    // The form with a number of seconds shows no buttons, so only time or the back key ends it.
    notice->Show("Your opponent has left.", 2.f, false);
    EXPECT_FALSE(notice->RefuseButtonShown());
    EXPECT_FALSE(notice->yesBtnRectTr->gameObject().activeSelf());
    world.RunFor(1.9f);
    EXPECT_TRUE(notice->IsDisplayed());
    // 1.9 and 0.2 seconds add up to 2.1, just past the limit of 2.
    world.RunFor(0.2f);
    EXPECT_FALSE(notice->IsDisplayed());

    notice->Show("Closed early", 2.f, false);
    BackKey();
    int answered = 0;
    notice->Show("Next question", [&] { ++answered; }, false, {}, false);
    // Long enough for the first notice's 2 seconds to run out. If its timer had survived the back
    // key, it would now close a question that has not been answered.
    world.RunFor(2.5f);
    EXPECT_TRUE(notice->IsDisplayed()) << "the first timer ended with the back key";
}

TEST_F(MessageBoxTest, TheErrorBoxTitlesAndItsConfirmCaption) {
    struct Case {
        std::optional<std::string> title;
        // A title left out becomes ERROR, while an empty one is taken at its word and shows
        // nothing.
        const char* shown;
    } cases[] = {{std::nullopt, "ERROR"}, {"", ""}, {"Login", "Login"}};
    for (const auto& c : cases) {
        error->Show("Failed", [] {}, c.title, false, {}, false);
        EXPECT_EQ(Label(error, "Title"), c.shown);
        // From the second case on this also proves that Show restores the caption, because the
        // case before had changed it to CLOSE.
        EXPECT_EQ(Label(error, "Yes/Text"), "YES");
        error->SetChangedConfirmButtonText();
        EXPECT_EQ(Label(error, "Yes/Text"), "CLOSE");
        EXPECT_FALSE(error->noBtnRectTr->gameObject().activeSelf());
        // Answers the box, so that the next case shows it anew.
        error->OnConfirmButtonClick();
    }
    int refused = 0;
    // With the flag set the refuse button appears, and its callback runs once for the two taps.
    error->Show("Retry?", [] {}, std::nullopt, true, [&] { ++refused; }, false);
    Frame();
    EXPECT_EQ(error->yesBtnRectTr->anchoredPosition().x, ErrorPopup::PairedButtonX);
    ASSERT_TRUE(Tap(error, "No"));
    Tap(error, "No");
    EXPECT_EQ(refused, 1);
}

TEST_F(MessageBoxTest, TheQuitFormOfTheErrorBoxEndsTheApp) {
    // Prepares the message and the quitting answer without opening the box.
    im->GetPopupComponent<ErrorPopup>("errorPopup")->SetUserDataErrorText();
    // Opens it through the base class, which keeps the prepared text and does count it among the
    // manager's popups.
    im->GetPopup("errorPopup")->Show(true);
    Frame();
    EXPECT_EQ(error->GetMessage(), "Network error. Please restart the app. ");
    EXPECT_TRUE(im->IsDisplayedPopup()) << "shown by the base, it follows the base";
    // Showing the form must not end the app; only the answer does.
    EXPECT_FALSE(world.quitRequested());
    ASSERT_TRUE(Tap(error, "Yes"));
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(MessageBoxTest, TheRewardPopupShowsOneGrantAndStepsThroughAList) {
    reward->Setup("GC", "100");
    Frame();
    // GC takes the first currency sprite, GJ the second.
    EXPECT_EQ(reward->itemImage->sprite, reward->currencySprites[0]);
    EXPECT_EQ(reward->amountText->text, "X 100");
    ASSERT_TRUE(Tap(reward, "Yes"));
    EXPECT_FALSE(reward->IsDisplayed());

    // The list is shared with the popup, so the caller can see it being used up. No amount text is
    // passed here, so the item's own 50 is shown.
    auto jewels = std::make_shared<std::vector<RewardPopup::Item>>(
        std::vector<RewardPopup::Item>{{"GJ", "", 50}});
    reward->Setup(jewels);
    Frame();
    EXPECT_EQ(reward->itemImage->sprite, reward->currencySprites[1]);
    EXPECT_EQ(reward->amountText->text, "X 50");
    ASSERT_TRUE(Tap(reward, "Yes"));
    EXPECT_FALSE(reward->IsDisplayed());
    EXPECT_TRUE(jewels->empty()) << "the caller's list is emptied";

    // Three items (one entry without a class is passed over): a confirm each frame
    // steps once, however many taps it brings.
    auto three = std::make_shared<std::vector<RewardPopup::Item>>(std::vector<RewardPopup::Item>{
        {"GC", "", 5}, {"", "", 1}, {"GJ", "", 7}, {"GC", "", 9}});
    // The amount text given here replaces the items' own 5, 7 and 9, so every step reads X 1.
    reward->Setup(three, "1");
    int confirms = 0;
    // The limit of 10 turns a box that never closes into a failed check instead of an endless
    // loop.
    while (reward->IsDisplayed() && confirms < 10) {
        Frame();
        EXPECT_EQ(reward->amountText->text, "X 1");
        ASSERT_TRUE(Tap(reward, "Yes"));
        // Falls into the same frame as the tap before it. If it stepped too, the list would run
        // out in fewer than three rounds.
        Tap(reward, "Yes");
        ++confirms;
    }
    // Four entries less the one without a class.
    EXPECT_EQ(confirms, 3);
    EXPECT_EQ(reward->drawCount, 0);
    EXPECT_TRUE(three->empty());
}

TEST_F(MessageBoxTest, TheSimpleErrorBoxRunsEachAnswerOnce) {
    // Put on the same canvas as the notice, so that taps can reach it.
    auto* simple = CommonErrorPopup::Build(world, notice->gameObject().parent());
    // The fixture does not know this box, so the test has to initialize it.
    simple->Initialize();
    int confirmed = 0, cancelled = 0;
    simple->Show("The video is not ready.", [&] { ++confirmed; }, [&] { ++cancelled; });
    Frame();
    ASSERT_TRUE(Tap(simple, "Yes"));
    Tap(simple, "Yes");
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(simple->IsDisplayed());

    // Without a new cancel the earlier one stays, and runs once; an empty message
    // keeps the text.
    simple->Show("", {}, {});
    Frame();
    EXPECT_EQ(simple->GetMessage(), "The video is not ready.");
    ASSERT_TRUE(Tap(simple, "No"));
    Tap(simple, "No");
    // The callback that ran is the one from the first Show, which had been answered with yes and
    // so had not used it.
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(simple->IsDisplayed());
    simple->Show("again", {}, {});
    Frame();
    ASSERT_TRUE(Tap(simple, "No"));
    EXPECT_EQ(cancelled, 1) << "spent";
    // Without a confirm the button only closes the box.
    simple->Show("again", {}, {});
    Frame();
    ASSERT_TRUE(Tap(simple, "Yes"));
    // Still 1: unlike a cancel, an earlier confirm is not kept for the next showing.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(simple->IsDisplayed());
}
