// The challenges' end popups drawn offscreen as the window draws them; the pictures go to
// the build's "shots" folder to be looked at.
#include "engine/ui/Text.h"
#include "game/account/ServerTime.h"
#include "game/shop/ChallengeScreens.h"
#include "game/shop/ShotOutResultPopup.h"
#include "game/shop/SingleEndPopup.h"
#include "tests/game/shoplook/LookFixture.h"

namespace ShopTest {
namespace {

class ChallengePopupsLookTest : public LookFixture {};

TEST_P(ChallengePopupsLookTest, TheWarmUpCoinsAndABoxChallengesLockTime) {
    Start();
    OpenWindow();
    auto* screens = Vantor::UI::ChallengeScreens::Build(*world, canvas);
    // The coins counted up, with the video's play; without it after the fourth play.
    for (bool last : {false, true}) {
        screens->ShowSingleEnd(35, last);
        StepSeconds(1.5f);
        EXPECT_EQ(screens->singleEnd->GetMessage(), "35");
        EXPECT_GT(Shoot(last ? "challenge-warmup-end-last" : "challenge-warmup-end"), 10u);
        screens->singleEnd->Hide(false);
    }

    player->SetShotOutBoxUpdateTime(
        "MovingBalloonBox-UpdateTime",
        ServerTime::Format(player->GetDateTime() + std::chrono::seconds(42 * 60 + 7)));
    screens->ShowShotOutResult("MovingBalloon");
    StepSeconds(0.5f);
    EXPECT_EQ(screens->shotOutResult->textTimer->text, "42M 7S");
    EXPECT_GT(Shoot("challenge-result"), 10u);
}

INSTANTIATE_TEST_SUITE_P(InProcess, ChallengePopupsLookTest,
                         testing::Values(BackendPaths::Path::InProcess), BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
