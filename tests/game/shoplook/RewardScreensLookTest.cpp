// The home screen's reward half in each slot state, and a card reveal, drawn offscreen as
// the window draws them; the pictures go to the build's "shots" folder to be looked at.
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneStyle.h"
#include "game/account/ServerTime.h"
#include "game/shop/RewardBox.h"
#include "game/shop/ShopLayout.h"
#include "tests/game/shoplook/LookFixture.h"

namespace ShopTest {
namespace {

using std::chrono::minutes;

class RewardScreensLookTest : public LookFixture {};

TEST_P(RewardScreensLookTest, TheSlotsInEveryState) {
    Start();
    OpenWindow();
    // Slot 1 running with an ad watched, slot 2 waiting to start, slot 3 ready, slot 4 locked.
    for (int i = 0; i < 3; ++i) PutBox(3 - i % 2);
    RewardBox& running = *panel->listrewardBoxs[0].Get();
    running.OnUnlockButtonClick();
    WaitReply();
    player->listPurchaseRewardBox[2] = 0;
    player->SetRewardBox(2, "open");
    player->SetRewardBoxType(2, 3);
    deviceNow += minutes(95);
    player->RewardPoint = 7;
    Tick();
    EXPECT_GT(Shoot("reward-slots"), 20u);
}

TEST_P(RewardScreensLookTest, ACardRevealAndItsResultList) {
    Start();
    OpenWindow();
    cards->OnDrawScreen({"Bundle-0000900", "Bundle-0000200", "Bundle-0000400"}, 3, nullptr);
    StepSeconds(1.f);
    cards->OnTap();
    StepSeconds(2.5f);  // the driver card counted up
    EXPECT_GT(Shoot("reward-card"), 20u);
    for (int i = 0; i < 2; ++i) {
        cards->OnTap();
        StepSeconds(2.f);
    }
    cards->OnTap();
    StepSeconds(2.f);
    EXPECT_GT(Shoot("reward-result-list"), 20u);
}

INSTANTIATE_TEST_SUITE_P(InProcess, RewardScreensLookTest,
                         testing::Values(BackendPaths::Path::InProcess), BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
