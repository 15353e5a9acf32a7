/*
 * These tests cover the timer that starts when a frame finds no network and ends in an error popup
 * fifteen seconds later, unless StopWaitNetworkCallBack cancels it. They drive it with simulated
 * time and read the outcome from the recorded screens and the log.
 */
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

class WatchdogTest : public AccountFixture {
protected:
    // The network is back after this one frame, so what follows comes from the armed timer and not
    // from a lasting loss.
    void DropNetworkForOneFrame() {
        device->reachable = false;
        world->Step(1.f / 60.f);
        device->reachable = true;
    }
};

TEST_P(WatchdogTest, OneFrameWithoutNetworkEndsInThePopupFifteenSecondsLater) {
    Connect();
    DropNetworkForOneFrame();
    EXPECT_TRUE(player->IsNetworkWatchdogArmed());
    EXPECT_TRUE(world->log.Contains("Start Network Call Back"));
    // 14.5 s stays short of the limit and the next second, 15.5 s in total, passes it.
    StepSeconds(14.5f);
    EXPECT_TRUE(screens.errorPopups.empty());
    StepSeconds(1.f);
    ASSERT_EQ(screens.errorPopups.size(), 1u);
    EXPECT_TRUE(world->log.Contains("NetWork Error"));
    const auto& popup = screens.errorPopups[0];
    EXPECT_EQ(popup.message, "popup:USERINVENTORY_ERROR");
    EXPECT_EQ(popup.confirmLabel, "ui:ADVIDEONOTREADY_POPUP_CLOSE");
    EXPECT_FALSE(popup.showRefuse);
    ASSERT_TRUE(popup.onConfirm);
    popup.onConfirm();
    EXPECT_TRUE(world->quitRequested());
    // It fires once per run: the handle stays set.
    DropNetworkForOneFrame();
    StepSeconds(16.f);
    EXPECT_EQ(screens.errorPopups.size(), 1u);
}

TEST_P(WatchdogTest, StoppingDisarmsItAndALaterLossArmsItAgain) {
    Connect();
    DropNetworkForOneFrame();
    // Set by hand so that the stop can be seen to hide it.
    screens.waitingShown = true;
    StepSeconds(5.f);
    player->StopWaitNetworkCallBack();
    EXPECT_FALSE(player->IsNetworkWatchdogArmed());
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_TRUE(world->log.Contains("Stop Network Call Back"));
    // 5 + 15 = 20 s after the loss, well past the first deadline.
    StepSeconds(15.f);
    EXPECT_TRUE(screens.errorPopups.empty());
    DropNetworkForOneFrame();
    StepSeconds(15.5f);
    EXPECT_EQ(screens.errorPopups.size(), 1u);
    // Stopping when idle does nothing.
    world->log.ClearCaptured();
    // The timer has fired but its handle is still set, so the first call logs the stop and the
    // second finds nothing to do.
    player->StopWaitNetworkCallBack();
    player->StopWaitNetworkCallBack();
    EXPECT_EQ(world->log.Count("Stop Network Call Back"), 1u);
}

TEST_P(WatchdogTest, WithoutAnErrorPopupItLogs) {
    Connect();
    screens.hasErrorPopup = false;
    DropNetworkForOneFrame();
    StepSeconds(15.5f);
    EXPECT_TRUE(world->log.Contains("errorPopup is Null"));
    // Quitting hangs on the popup's confirm button, so without a popup the game runs on.
    EXPECT_FALSE(world->quitRequested());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, WatchdogTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
