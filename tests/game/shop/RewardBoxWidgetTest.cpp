// The slot widgets, the point and free boxes and the ad-movie box list, driven as a player
// taps them, against the back-end stand-in on the test's clock.
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/ServerTime.h"
#include "game/shop/FourRewardPopup.h"
#include "game/shop/FreeBox.h"
#include "game/shop/RewardAdMovieBox.h"
#include "game/shop/RewardBox.h"
#include "game/shop/RewardListPopup.h"
#include "game/shop/RewardPointBox.h"
#include "services/ads/Ads.h"
#include "tests/game/shop/ShopFixture.h"

namespace ShopTest {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

bool On(const Engine::Ref<Engine::GameObject>& g) {
    return g && g->activeSelf();
}

// Which of the slot's views shows.
std::string View(const RewardBox& b) {
    if (On(b.gameObjectPurchase) && On(b.gameObjectNone)) return "purchase";
    if (On(b.gameObjectNone)) return "none";
    if (On(b.gameObjectOpen)) return "open";
    if (On(b.gameObjectBox) && On(b.gameObjectUnlockButton)) return "unlock";
    if (On(b.gameObjectBox) && On(b.gameObjectTimerButton)) return "timer";
    return "?";
}

class RewardBoxWidgetTest : public ShopFixture {};

TEST_P(RewardBoxWidgetTest, ASlotsTextsAndPricesThroughItsWholeLife) {
    Start();
    RewardBox& slot = *panel->listrewardBoxs[2].Get();
    // Locked: the third slot costs 50 jewels, what a new player holds.
    EXPECT_EQ(View(slot), "purchase");
    EXPECT_EQ(slot.textPurchaseJewelry->text, "50");
    const int jewels = player->Jewelry;
    slot.OnPurchaseClickOK();
    WaitReply();
    EXPECT_EQ(View(slot), "none");
    EXPECT_EQ(player->Jewelry, jewels - 50);
    GiveJewels(-player->Jewelry);

    // Three won matches fill the first three slots with silver boxes.
    for (int i = 0; i < 3; ++i) PutBox(2);
    EXPECT_EQ(View(slot), "unlock");
    EXPECT_EQ(slot.rewardBoxImageList[0]->sprite, RewardBox::BoxSprite(4));
    EXPECT_EQ(slot.rewardBoxType, 0);  // the waiting box keeps the empty slot's type

    slot.OnUnlockButtonClick();
    WaitReply();
    Tick();
    EXPECT_EQ(View(slot), "timer");
    EXPECT_EQ(slot.rewardBoxName, "SILVER BOX");
    EXPECT_EQ(slot.rewardBoxImageList[0]->sprite, RewardBox::BoxSprite(1));
    EXPECT_EQ(slot.textTimerHour->text, "3h 00m");
    EXPECT_EQ(slot.textTimerJewelry->text, "18");
    EXPECT_EQ(slot.substractTimeText->text, "Save\n60 mins");

    // 2 h 15 min 20 s left: 14 jewels.
    deviceNow += minutes(45) - seconds(20);
    Tick();
    EXPECT_EQ(slot.textTimerHour->text, "2h 15m");
    EXPECT_EQ(slot.textTimerJewelry->text, "14");

    // An ad cut from the widget: an hour off, the next cut is 90 minutes.
    Services::Ads::Of(*world).Load(Services::Ads::Kind::Rewarded);
    StepSeconds(0.2f);
    slot.OnShowAdVideo();
    ASSERT_TRUE(Step([&] { return player->GetRewardAdTimerCount(2) == 1; }));
    EXPECT_EQ(slot.substractTimeText->text, "Save\n90 mins");
    Tick();
    EXPECT_EQ(slot.textTimerHour->text, "1h 15m");
    EXPECT_EQ(slot.textTimerJewelry->text, "8");  // 18 - (180 - 75) / 10

    // The detail popup shows the same; open-now without the jewels: the slot stays.
    slot.OnTimerButtonClick();
    Vantor::UI::FourRewardPopup& detail = *panel->fourRewardPopup.Get();
    EXPECT_TRUE(detail.IsDisplayed());
    EXPECT_EQ(detail.listFourRewardUIs[2].textTimer->text, "1h 15m");
    EXPECT_EQ(detail.listFourRewardUIs[2].textJewelry->text, "8");
    EXPECT_EQ(detail.listFourRewardUIs[2].boxName->text, "SILVER BOX");
    detail.OnClickOpenNow(2);
    WaitReply();
    EXPECT_EQ(View(slot), "timer");
    EXPECT_EQ(player->Jewelry, 0);

    // With jewels: charged the computed 8 and opened at once.
    GiveJewels(20);
    slot.OnTimerButtonClick();
    detail.OnClickOpenNow(2);
    WaitReply();
    EXPECT_EQ(View(slot), "none");
    EXPECT_FALSE(screens.cards.empty());
    EXPECT_EQ(screens.cardBoxType, 2);

    // The first slot counts down by itself and opens once ready.
    RewardBox& first = *panel->listrewardBoxs[0].Get();
    first.OnUnlockButtonClick();
    WaitReply();
    deviceNow += minutes(180);
    Tick();
    EXPECT_EQ(View(first), "open");
    EXPECT_EQ(player->GetRewardBox(0), "open");
    screens.cards.clear();
    first.OnOpenButtonClick();
    WaitReply();
    EXPECT_EQ(View(first), "none");
    EXPECT_FALSE(screens.cards.empty());
}

TEST_P(RewardBoxWidgetTest, CountdownTextsAndOpenNowPrices) {
    Start();
    RewardBox& slot = *panel->listrewardBoxs[0].Get();
    struct Case {
        std::chrono::milliseconds left;
        const char* text;
        const char* price;
    } cases[] = {
        {minutes(135) + seconds(20), "2h 15m", "14"},
        {minutes(30) + seconds(10), "0h 31m", "3"},
        {minutes(59) + seconds(30), "1h 00m", "6"},
        {seconds(40), "0h 01m", "0"},
    };
    player->listRewardBoxType[0] = 2;
    player->listRewardBoxTotalMin[0] = 180;
    player->listRewardBoxAddtime[0] = "2024-05-01T09:00:00.000Z";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        player->SetRewardBox(0, ServerTime::Format(deviceNow + c.left));
        slot.UpdateTick();
        slot.UpdateTick();
        EXPECT_EQ(slot.textTimerHour->text, c.text);
        EXPECT_EQ(slot.textTimerJewelry->text, c.price);
    }
    // The ad cut text for 0, 1, 2 and 5 ads watched.
    const char* cuts[] = {"Save\n60 mins", "Save\n90 mins", "Save\n120 mins", "Save\n120 mins"};
    const int counts[] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        player->SetRewardBoxAdCount(0, counts[i]);
        slot.SetTimerText();
        EXPECT_EQ(slot.substractTimeText->text, cuts[i]);
    }
}

TEST_P(RewardBoxWidgetTest, PointBoxAtNineAndTenPoints) {
    Start();
    RewardPointBox& box = *panel->rewardPointBox.Get();
    for (int match = 0; match < 3; ++match) {
        PlayPaidGame();
        player->AddRewardPoint(3);
        ASSERT_TRUE(Step([&] { return player->RewardPoint == 3 * (match + 1); }));
        deviceNow += seconds(31);
    }
    Tick();
    EXPECT_EQ(box.textCount->text, "9/10");
    EXPECT_FLOAT_EQ(box.imageGage->fillAmount(), 0.9f);
    EXPECT_EQ(box.textTimer->text, "REWARD BOX");
    EXPECT_TRUE(On(box.gameObjectCount));
    box.OnReceiveButtonClick();  // too few points: a notice, nothing sent
    EXPECT_EQ(player->SendCount("GetRewardBox_0115"), 0);

    PlayPaidGame();
    player->AddRewardPoint(3);
    ASSERT_TRUE(Step([&] { return player->RewardPoint == 10; }));
    box.OnReceiveButtonClick();
    WaitReply();
    EXPECT_EQ(player->RewardPoint, 0);
    EXPECT_EQ(box.textCount->text, "0/10");
    EXPECT_EQ(box.textTimer->text, "4H 0M");  // the server's wait of four hours
    EXPECT_TRUE(On(box.gameObjectLock));
    EXPECT_FLOAT_EQ(box.imageUnLock->color.a, 128.f / 255.f);
    EXPECT_EQ(screens.cardBoxType, 3);
    EXPECT_FALSE(screens.cards.empty());

    // While the wait runs a full box is not collected either.
    player->RewardPoint = 10;
    deviceNow += minutes(150) - seconds(20);
    Tick();
    EXPECT_EQ(box.textTimer->text, "1H 30M");
    box.OnReceiveButtonClick();
    EXPECT_EQ(player->SendCount("GetRewardBox_0115"), 1);
    EXPECT_EQ(RewardPointBox::TimerText(minutes(45) + seconds(10)), "0H 46M");
    EXPECT_EQ(RewardPointBox::TimerText(std::chrono::hours(25) + minutes(10)), "1H 10M");
}

TEST_P(RewardBoxWidgetTest, TheFreeBoxAcrossItsWindow) {
    deviceNow = *Services::TimeText::Parse("2024-05-01T11:59:00.000Z");
    Start();
    FreeBox& box = *panel->freeBox.Get();
    // Never taken: available after the load.
    EXPECT_TRUE(On(box.gameObjectUnLock));
    box.OnReceiveButtonClick();
    WaitReply();
    EXPECT_EQ(screens.cardBoxType, 2);
    deviceNow = *Services::TimeText::Parse("2024-05-01T11:59:30.000Z");
    Tick();
    EXPECT_TRUE(On(box.gameObjectLock));
    EXPECT_EQ(box.textTimer->text, "0h 1m");
    deviceNow = *Services::TimeText::Parse("2024-05-01T12:00:00.400Z");
    box.UpdateTick();
    EXPECT_TRUE(On(box.gameObjectLock));
    EXPECT_EQ(box.textTimer->text, "0h 0m");
    deviceNow = *Services::TimeText::Parse("2024-05-01T12:00:01.000Z");
    box.UpdateTick();
    EXPECT_TRUE(On(box.gameObjectUnLock));

    // A device that thinks it may take it again hears "errortime" and corrects itself.
    box.OnReceiveButtonClick();
    WaitReply();
    player->SetFreeBoxUpdateTime("2024-05-01T00:00:00.000Z");
    box.UpdateTick();
    ASSERT_TRUE(On(box.gameObjectUnLock));
    screens.cards.clear();
    deviceNow += seconds(31);
    box.OnReceiveButtonClick();
    WaitReply();
    box.UpdateTick();
    EXPECT_TRUE(On(box.gameObjectLock));
    EXPECT_TRUE(screens.cards.empty());
}

TEST_P(RewardBoxWidgetTest, TheAdMovieListThroughItsDay) {
    Start();
    auto& list = *panel->rewardListPopup.Get();
    const auto looks = [&] {
        std::string s;
        for (auto& e : list.Boxes()) {
            RewardAdMovieBox& b = *e.Get();
            s += On(b.completeStamp) ? 'x' : On(b.gameObjectONs) ? 'o' : '-';
        }
        return s;
    };
    list.Show(false);
    EXPECT_EQ(looks(), "o-----");
    Services::Ads::Of(*world).Load(Services::Ads::Kind::Rewarded);
    StepSeconds(0.2f);
    const int waits[] = {60, 90, 90, 120, 150, 180};
    for (int box = 1; box <= 6; ++box) {
        SCOPED_TRACE(box);
        panel->VideoAdd();
        ASSERT_TRUE(Step([&] { return player->adMovieBoxCount == box + 1; }));
        EXPECT_EQ(screens.cardBoxType, 1);
        EXPECT_TRUE(On(panel->videoAddTimer));
        list.Hide(false);
        list.Show(false);
        if (box == 3) {
            EXPECT_EQ(looks(), "xxx---");  // the fourth waits for a game
        }
        deviceNow += minutes(waits[box - 1]);
        panel->UpdateVideoAddTimer();
        // After the sixth the box counts down to the day's reset instead.
        EXPECT_EQ(On(panel->videoAddTimer), box == 6);
        player->isAdMovieBoxPlayGame = true;
        list.Hide(false);
        list.Show(false);
        if (box < 6) {
            EXPECT_EQ(looks()[static_cast<size_t>(box)], 'o');
        }
        StepSeconds(0.2f);
    }
    EXPECT_EQ(looks(), "xxxxxx");
    // Count 7: the box counts down to the day's reset, then a new day starts at 1.
    EXPECT_EQ(player->adMovieBoxCount, 7);
    deviceNow = *Services::TimeText::Parse("2024-05-02T00:00:01.000Z");
    panel->UpdateVideoAddTimer();
    EXPECT_FALSE(On(panel->videoAddTimer));
    panel->LoadVideo();
    EXPECT_EQ(player->adMovieBoxCount, 1);
    list.Hide(false);
    list.Show(false);
    EXPECT_EQ(looks(), "o-----");
}

INSTANTIATE_TEST_SUITE_P(InProcess, RewardBoxWidgetTest,
                         testing::Values(BackendPaths::Path::InProcess), BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
