// The ad manager, the interstitial count, the app events and the analytics start, on the
// desktop stand-ins of the ad and analytics services.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/account/FaceBookLogManager.h"
#include "game/account/IronSourceManager.h"
#include "game/account/PlayerData.h"
#include "game/account/QevFlurryMessagingListener.h"
#include "game/core/GameSetting.h"
#include "game/core/SoundManager.h"
#include "services/ads/DesktopAds.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/device/DesktopDevice.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

using Result = Services::Ads::Result;

// Sets up a World with desktop ad, analytics and device services, a sound manager and the ad
// manager under test. The tests script the ad service, let world time run and look at what the
// manager did.
class AdsGlueTest : public testing::Test {
protected:
    void SetUp() override {
        // Log lines are captured instead of echoed, because several tests search them.
        world.log.echoToStderr = false;
        world.log.StartCapture();
        AccountScreens::Register(world, screens);
        // The World takes over each service on Install, so a plain pointer is kept first for
        // scripting it later.
        auto a = std::make_unique<Services::DesktopAds>(world);
        ads = a.get();
        // A full video lasts 30 seconds and a skipped one ends after 5. The waits in the tests are
        // chosen to outlast these.
        ads->showSeconds = 30;
        ads->skipSeconds = 5;
        Services::Ads::Install(world, std::move(a));
        auto an = std::make_unique<Services::DesktopAnalytics>(world);
        analytics = an.get();
        Services::Analytics::Install(world, std::move(an));
        auto d = std::make_unique<Services::DesktopDevice>(world);
        device = d.get();
        Services::Device::Install(world, std::move(d));
        scope.emplace(world);
        Engine::GameObject* sound = world.CreateGameObject("SoundManager");
        effects = sound->AddComponent<Engine::AudioSource>();
        sound->AddComponent<Vantor::SoundManager>();
        manager = IronSourceManager::Instance();
        world.Step(1.f / 60.f);  // the first frame subscribes and loads
        world.Step(1.f / 60.f);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so screens goes before world. It has to be
        // unregistered here, while both still exist.
        scope.reset();
        AccountScreens::Unregister(world, screens);
    }
    // The volume of the effects source shows whether the manager has silenced the game for an ad.
    float Volume() const { return effects->volume(); }

    Engine::World world;
    FakeScreens screens;
    std::optional<Engine::World::Scope> scope;
    Services::DesktopAds* ads = nullptr;
    Services::DesktopAnalytics* analytics = nullptr;
    Services::DesktopDevice* device = nullptr;
    Engine::AudioSource* effects = nullptr;
    IronSourceManager* manager = nullptr;
};

TEST_F(AdsGlueTest, ARewardedVideoCountsOnlyWhenItsRewardComesBeforeTheClose) {
    struct Case {
        Result scripted;
        bool sound;
        int rewards;
        bool busyAfter;
        float volumeAfter;
    } cases[] = {
        {Result::Completed, true, 1, true, 1.f},  // the busy popup stays as it was
        {Result::Skipped, true, 0, false, 1.f},   // closed early: nothing, busy popup hidden
        {Result::Failed, true, 0, false, 1.f},
        {Result::Completed, false, 1, true, 0.f},  // the sound switch is off: silent after
    };
    for (const auto& c : cases) {
        ads->showResult = c.scripted;
        Vantor::GameSetting::Instance()->settingInfoData.isSound = c.sound;
        // ShowReward needs a loaded video, so each round first waits for one to be ready.
        ASSERT_TRUE(world.RunUntil([&] { return ads->IsReady(Services::Ads::Kind::Rewarded); }, 1));
        // Set by hand, so that a false value afterwards proves the manager hid the popup and a
        // true one that it left it alone.
        screens.waitingShown = true;
        int rewards = 0;
        manager->ShowReward([&](bool granted) { rewards += granted ? 1 : 0; });
        world.RunFor(1.f);
        // A failed ad never plays, so nothing is claimed about the volume in that case.
        if (c.scripted != Result::Failed) EXPECT_EQ(Volume(), 0.f);  // silent while it plays
        // With the second before it this makes 36 seconds, past the 30 of a full video, so each
        // outcome has been delivered.
        world.RunFor(35.f);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(screens.waitingShown, c.busyAfter);
        EXPECT_EQ(Volume(), c.volumeAfter);
        // The stored callback must be gone after each outcome, or it could be called again by a
        // later ad.
        EXPECT_FALSE(manager->rewardCallback);
    }
}

TEST_F(AdsGlueTest, WithoutAVideoThePlayerIsToldAndNobodyIsCalledBack) {
    // Index 0 is the rewarded kind and index 1, used further down, the interstitial. The new Load
    // makes the empty fill take effect, since a video was already loaded during set-up.
    ads->fill[0] = false;
    ads->Load(Services::Ads::Kind::Rewarded);
    world.Step(1.f / 60.f);
    bool called = false;
    manager->ShowReward([&](bool) { called = true; });
    ASSERT_EQ(screens.notices.size(), 1u);
    EXPECT_EQ(screens.notices[0].message, "popup:ADVIDEO_NOTLOAD");
    EXPECT_FALSE(screens.notices[0].showRefuse);
    EXPECT_FALSE(manager->isShowReward([&](bool) { called = true; }));
    EXPECT_EQ(screens.notices.size(), 1u);  // no notice from the quiet form
    // The reward-action form says it showed nothing, so its caller drops its busy popup.
    EXPECT_FALSE(manager->ShowReward([&] { called = true; }));
    // This form shows the notice too, which makes two, and keeps no callback behind.
    EXPECT_EQ(screens.notices.size(), 2u);
    EXPECT_FALSE(manager->reward2Callback);
    // Longer than a whole video, so a late callback would have shown up.
    world.RunFor(40.f);
    EXPECT_FALSE(called);

    // The plain form, once a video is there.
    ads->fill[0] = true;
    ads->Load(Services::Ads::Kind::Rewarded);
    world.Step(1.f / 60.f);
    int plain = 0;
    manager->ShowReward([&] { ++plain; });
    world.RunFor(31.f);
    EXPECT_EQ(plain, 1);
}

// No frame runs between the calls and the check, so the four forms must call back before they
// return. Each adds 1, and the ad service is never asked to show a rewarded video.
TEST_F(AdsGlueTest, InTheEditorEveryAdCountsAsWatchedAtOnce) {
    device->platform = Services::Device::Platform::Editor;
    int calls = 0;
    manager->ShowReward([&](bool ok) { calls += ok; });
    manager->ShowReward([&] { ++calls; });
    EXPECT_TRUE(manager->isShowReward([&](bool ok) { calls += ok; }));
    manager->ShowInterstitial([&](bool ok) { calls += ok; });
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(ads->requests.Asked("Show Rewarded"));
}

TEST_F(AdsGlueTest, AnInterstitialFollowsEveryFourthResultScreen) {
    PlayerData* player = PlayerData::Instance();
    std::vector<bool> answeredAtOnce;
    int answered = 0;
    for (int game = 1; game <= 8; ++game) {
        const int before = answered;
        player->OnShowinterstitial([&](bool ok) { answered += ok; });
        // Taken before any frame runs: true means the call itself answered, false that the answer
        // waits for the ad to close.
        answeredAtOnce.push_back(answered > before);
        // Outlasts a 30-second interstitial, so games 4 and 8 are answered before the next round
        // reads its baseline.
        world.RunFor(31.f);
    }
    EXPECT_EQ(answeredAtOnce,
              (std::vector<bool>{true, true, true, false, true, true, true, false}));
    EXPECT_EQ(answered, 8);  // the fourth and eighth once the interstitial closed
    size_t shows = 0;
    for (const auto& line : ads->requests.Lines()) shows += line == "Show Interstitial";
    EXPECT_EQ(shows, 2u);
    EXPECT_EQ(Volume(), 1.f);

    // None ready: the screen is not kept waiting.
    ads->fill[1] = false;
    ads->Load(Services::Ads::Kind::Interstitial);
    world.Step(1.f / 60.f);
    // Three games counted make the next result screen the fourth, where an interstitial is due.
    // With none ready, the answer has to come within the call.
    player->gameCount = 3;
    bool now = false;
    player->OnShowinterstitial([&](bool ok) { now = ok; });
    EXPECT_TRUE(now);
    EXPECT_TRUE(world.log.Contains("ironSource interstitial Load"));
}

TEST_F(AdsGlueTest, TheServicesStartWithTheirKeysUnloggedAndTheEventsReachTheFile) {
    PlayerData* player = PlayerData::Instance();
    // Recognisable keys are set before the services start, so the end of the test can search the
    // log and the analytics file for them.
    manager->IRONSOURCE_APP_KEY = "8a1f00c3";
    player->FLURRY_API_KEY = "QWERTYUIOPASDFGHJKL1";
    player->TENJIN_APP_KEY = "ZXCVBNMLKJHGFDSAQWERTYUIOP123456";
    // The id is set before any event is sent, because each event record carries it as its Id
    // parameter.
    player->SetPlayfabID("ACC-1");
    player->InitializeSDK();
    FaceBookLogManager::Instance()->SendFacebookLog(FaceBookLogManager::LogState::MatchSearch, "");
    // A backend error is also sent as an app event, the second of the two records checked below.
    player->OnPlayFabError(
        Services::BackendError::Make(Services::BackendErrorCode::ServiceUnavailable, "down"));
    // Only the resume counts: one connect from InitializeSDK and one from the return out of pause
    // make 2.
    player->OnApplicationPause(true);
    player->OnApplicationPause(false);
    FaceBookLogManager::Instance()->OnApplicationPause(false);

    EXPECT_TRUE(analytics->started);
    EXPECT_EQ(analytics->attributionConnects, 2);  // at start and on the resume
    EXPECT_EQ(analytics->appActivations, 2);       // at creation and on the resume
    ASSERT_EQ(analytics->appEventRecords.size(), 2u);
    EXPECT_EQ(analytics->appEventRecords[0].name, "MatchSearch");
    EXPECT_EQ(analytics->appEventRecords[0].parameters,
              (Services::Analytics::Parameters{{"Id", "ACC-1"}, {"Log", ""}}));
    EXPECT_EQ(analytics->appEventRecords[1].name, "PlayFabErrorLog");
    EXPECT_EQ(analytics->appEventRecords[1].parameters.at("Id"), "ACC-1");

    const auto lines = analytics->FileLines();
    // Compares only the beginning of a line, because some lines go on with text the test does not
    // fix, such as the error report.
    auto has = [&](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("Start"));
    EXPECT_TRUE(has("LogEvent StartUp"));
    EXPECT_TRUE(has("LogTimedEvent StartUpTimed Author=Flurry Status=Registered"));
    EXPECT_TRUE(has("ConnectAttribution"));
    EXPECT_TRUE(has("LogAppEvent MatchSearch Id=ACC-1 Log="));
    EXPECT_TRUE(has("LogAppEvent PlayFabErrorLog Id=ACC-1 Log=PlayFabError Report : "));
    EXPECT_TRUE(world.log.Contains("AgentVersion: desktop-1"));
    for (const std::string key :
         {"8a1f00c3", "QWERTYUIOPASDFGHJKL1", "ZXCVBNMLKJHGFDSAQWERTYUIOP123456"}) {
        EXPECT_FALSE(world.log.Contains(key)) << key;
        for (const auto& l : lines) EXPECT_EQ(l.find(key), std::string::npos) << key;
    }
}

TEST_F(AdsGlueTest, PushMessagesAreLoggedAndLeftToTheService) {
    PlayerData::Instance()->InitializeSDK();
    // InitializeSDK is what registers the listener, so it has to run first.
    ASSERT_TRUE(analytics->messagingListener);
    auto& listener = *analytics->messagingListener;
    // Returning false tells the service that the game has not handled the message itself.
    EXPECT_FALSE(listener.OnNotificationReceived("Hot time"));
    EXPECT_FALSE(listener.OnNotificationClicked("Hot time"));
    listener.OnNotificationCancelled("Hot time");
    // The refresh is logged by its label alone; the token's value must stay out of the log.
    listener.OnTokenRefresh("secret-token");
    listener.OnNonAnalyticsNotificationReceived();
    EXPECT_TRUE(world.log.Contains("Flurry Messaging Notification Received: Hot time"));
    EXPECT_TRUE(world.log.Contains("Flurry Messaging Notification Clicked: Hot time"));
    EXPECT_TRUE(world.log.Contains("Flurry Messaging Notification Cancelled: Hot time"));
    EXPECT_TRUE(world.log.Contains("Flurry Messaging Token Refresh: "));
    EXPECT_FALSE(world.log.Contains("secret-token"));
    EXPECT_TRUE(world.log.Contains("Flurry Messaging Non-Flurry Notification."));
}

TEST_F(AdsGlueTest, TheLifetimePurchaseValueIsKeptWhenNoneIsGiven) {
    PlayerData* player = PlayerData::Instance();
    EXPECT_FALSE(player->IsTotalValueToDateInUSD());
    player->SetTotalValueToDateInUSD(25u);
    // An empty value must keep the 25 already stored instead of clearing it.
    player->SetTotalValueToDateInUSD(std::nullopt);
    EXPECT_EQ(player->GetTotalValueToDateInUSD(), 25u);
    EXPECT_TRUE(player->IsTotalValueToDateInUSD());
    // Setting 25 logs a change and the value; setting nothing logs only the value again. That
    // gives one change line and two value lines.
    EXPECT_EQ(world.log.Count("TotalValueToDateInUSD Change"), 1u);
    EXPECT_EQ(world.log.Count("TotalValueToDateInUSD 25"), 2u);
}

}  // namespace
}  // namespace AccountTest
