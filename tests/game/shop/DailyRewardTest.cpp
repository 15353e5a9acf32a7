/*
 * Plays the daily reward popup through days of logins, with the back-end reached in-process or
 * over HTTP and the clock moved by hand. Tests call Start to build the popup and its ad service,
 * then mostly Open to ask for the login days, and claim through the popup's buttons or by sending
 * the server call directly. Results are read from the popup's flags and from how many calls of a
 * name the player has sent. A new day shows only when NextDay is followed by another Open or
 * claim.
 */
#include "engine/scene/GameObject.h"
#include "game/account/ReplyReader.h"
#include "game/shop/DailyRewardController.h"
#include "game/shop/DailyRewardItem.h"
#include "game/shop/ShopSocialScreens.h"
#include "services/ads/DesktopAds.h"
#include "tests/game/account/RewardFixture.h"

namespace AccountTest {
namespace {

class DailyRewardTest : public RewardFixture {
protected:
    void Start() {
        RewardFixture::Start();
        // Ownership moves to the installed service; the plain pointer is kept so that tests can
        // set its play time and stock, and is good only while that service stays installed.
        auto a = std::make_unique<Services::DesktopAds>(*world);
        ads = a.get();
        Services::Ads::Install(*world, std::move(a));
        popup = DailyRewardController::Build(*world, world->CreateGameObject("UI"));
    }
    // Reads the login days as the end of the start-up load does.
    void Open() {
        // The count is taken before the call so that an earlier read cannot satisfy the wait.
        // Sending is not enough either: the waiting sign must be gone too, so the answer is in.
        const int before = player->SendCount("GetLoginDays");
        popup->FristLoginDailyReward();
        ASSERT_TRUE(Step(
            [&] { return player->SendCount("GetLoginDays") > before && !screens.waitingShown; }));
    }
    bool Shown() const { return popup->gameObject().activeSelf(); }
    bool Covered(int slot) const {
        return popup->dailyRewardItemList[static_cast<size_t>(slot)]->DisableItem->activeSelf();
    }
    bool Glowing(int slot) const {
        return popup->dailyRewardItemList[static_cast<size_t>(slot)]->slotEffect->activeSelf();
    }
    // Moves the clock alone. The popup keeps yesterday's state until the next Open, while the
    // server judges a claim by the new day at once.
    void NextDay() { deviceNow += std::chrono::hours(24); }

    Services::DesktopAds* ads = nullptr;
    DailyRewardController* popup = nullptr;
};

TEST_P(DailyRewardTest, SevenDaysOfClaimsWithTheTwoBoxDaysThenTheCycleStartsAgain) {
    Start();
    // Nine rounds cover a whole cycle and its restart: n = 6 is the last day, then n = 7 and 8
    // give days 0 and 1 again.
    for (int n = 0; n < 9; ++n) {
        const int day = n % 7;
        Open();
        ASSERT_EQ(popup->loginDay, day) << n;
        ASSERT_FALSE(popup->loginReward) << n;
        EXPECT_TRUE(Shown()) << n;  // opens by itself while today's reward is open
        EXPECT_TRUE(rewards.dailyNew) << n;
        EXPECT_TRUE(popup->getButton->activeSelf());
        EXPECT_FALSE(popup->closeButton->activeSelf());
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Covered(i), i < day) << n << " slot " << i;
            EXPECT_EQ(Glowing(i), i == day) << n << " slot " << i;
        }
        // Cleared each round, or the value left by an earlier box day could pass for this one.
        screens.cardBoxType = -1;
        const int sent = player->SendCount("DailyReward");
        popup->DailyGetButton();
        EXPECT_FALSE(rewards.dailyNew);
        ASSERT_TRUE(Step([&] { return popup->loginReward; })) << n;
        EXPECT_EQ(player->SendCount("DailyReward"), sent + 1);
        if (DailyRewardController::IsBoxDay(day)) {
            // Closed at once; the reward box screen shows Bronze on day 3, Silver on day 7.
            EXPECT_FALSE(Shown()) << n;
            EXPECT_EQ(screens.cardBoxType, day == 2 ? 1 : 2) << n;
        } else {
            EXPECT_EQ(screens.cardBoxType, -1) << n;
            EXPECT_TRUE(Shown()) << n;
            // Box days have no effect, so the list skips day 2: days 0 and 1 use entries 0 and 1,
            // days 3, 4 and 5 use 2, 3 and 4.
            const size_t effect = static_cast<size_t>(day < 2 ? day : day - 1);
            EXPECT_TRUE(popup->effectList[effect]->activeSelf()) << n;
            StepSeconds(DailyRewardController::EffectSeconds + 0.1f);
            EXPECT_FALSE(Shown()) << n;
            EXPECT_FALSE(popup->effectList[effect]->activeSelf()) << n;
        }
        EXPECT_TRUE(Covered(day) || day == 6) << n;

        // The same day again: the popup stays closed and a claim is refused.
        Open();
        EXPECT_TRUE(popup->loginReward);
        EXPECT_FALSE(Shown());
        popup->DailyGetButton();
        EXPECT_EQ(player->SendCount("DailyReward"), sent + 1);
        NextDay();
    }
}

TEST_P(DailyRewardTest, TheServerGrantsADayOnceAndOnlyToday) {
    Start();
    Open();
    // Bypasses the popup and its own checks to get the server's bare answer. The index counts from
    // 1, where loginDay counts from 0.
    auto claim = [&](int index) {
        std::string result;
        PlayerData::CloudRequest r;
        r.kind = "ForgedDaily";
        r.functionName = "DailyReward";
        r.arguments = Engine::JsonValue::MakeObject();
        r.arguments->Set("index", index);
        r.arguments->Set("conditionValue", "Silver");
        r.onResult = [&](const Services::CloudFunctionResult& reply) {
            result = ReplyReader::FromText(reply.functionResult).Text("result");
        };
        player->SendCloudFunction(std::move(r));
        EXPECT_TRUE(Step([&] { return !result.empty(); }));
        return result;
    };
    EXPECT_EQ(claim(7), "failed");  // not today's place
    EXPECT_EQ(claim(1), "ok");
    EXPECT_EQ(claim(1), "already");
    NextDay();
    EXPECT_EQ(claim(3), "failed");  // a day is not skipped by asking for it
    EXPECT_EQ(claim(2), "ok");
}

TEST_P(DailyRewardTest, AVideoClaimSendsTheClaimOnlyOnceTheRewardIsGranted) {
    Start();
    // The 10 seconds stepped below end mid-video, and the later limit of 40 leaves room for the
    // rest.
    ads->showSeconds = 30;
    world->RunFor(0.1f);
    Open();
    ads->Load(Services::Ads::Kind::Rewarded);
    StepSeconds(0.1f);
    popup->DailyVideoButton();
    StepSeconds(10.f);
    EXPECT_EQ(player->SendCount("DailyReward"), 0);  // the video is still playing
    ASSERT_TRUE(Step([&] { return popup->loginReward; }, 40.f));
    EXPECT_EQ(player->SendCount("DailyReward"), 1);
    EXPECT_FALSE(popup->getButton->activeSelf());
    EXPECT_TRUE(popup->closeButton->activeSelf());

    // Tomorrow, no video to show: nothing is sent and the buttons stay.
    NextDay();
    Open();
    // Must be off before Load, which then finds no video. The count of 1 checked below is
    // yesterday's claim.
    ads->fill[0] = false;
    ads->Load(Services::Ads::Kind::Rewarded);
    StepSeconds(0.1f);
    popup->DailyVideoButton();
    StepSeconds(1.f);
    EXPECT_EQ(player->SendCount("DailyReward"), 1);
    EXPECT_TRUE(popup->getButton->activeSelf());
}

TEST_P(DailyRewardTest, TheEndOfTheStartUpLoadOpensTodaysReward) {
    Start();
    ShopSocialScreens glue;
    glue.dailyReward = popup;
    // The fixture's own screens step aside so that the end of the load reaches the popup through
    // glue, which is local and is unregistered before it goes.
    SocialScreens::Unregister(*world, rewards);
    SocialScreens::Register(*world, glue);
    player->LoadPlayfabUserData();
    ASSERT_TRUE(Step([&] { return player->IsLoadComplete() && popup->getData; }));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->loginDay, 0);
    SocialScreens::Unregister(*world, glue);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DailyRewardTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
