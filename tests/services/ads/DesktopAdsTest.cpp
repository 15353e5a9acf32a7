/*
 * Drives the desktop ads service through a world that the tests step by hand, and checks both ways
 * it answers: the callback given to Show and the listener that hears of loads, openings, rewards
 * and closings. Load and Show only place a request; the answer comes in a later world step, so a
 * test asks, steps and then looks. The fields fill, showResult, showSeconds and skipSeconds script
 * how a load or a video ends, and must be set before the call they are meant for. The fixture
 * gives each test its own world, service and event list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "services/ads/DesktopAds.h"

using Services::Ads;
using Services::DesktopAds;
using Kind = Ads::Kind;
using Event = Ads::Event;
using Result = Ads::Result;

namespace {

// The world is declared before ads because ads is built from it; members are destroyed in reverse
// order, so ads goes while its world still exists.
struct AdsTest : ::testing::Test {
    AdsTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        ads.SetListener([this](Kind k, Event e) { events.push_back({k, e}); });
    }
    void Step() { world.Step(1.f / 60.f); }
    Engine::World world;
    DesktopAds ads{world};
    std::vector<std::pair<Kind, Event>> events;
};

}  // namespace

TEST_F(AdsTest, ALoadedVideoPlaysOnceAndAnswersAfterTheCall) {
    ads.Load(Kind::Rewarded);
    EXPECT_FALSE(ads.IsReady(Kind::Rewarded));  // not inside the call
    Step();
    EXPECT_TRUE(ads.IsReady(Kind::Rewarded));
    EXPECT_FALSE(ads.IsReady(Kind::Interstitial));

    std::optional<Result> result;
    ads.Show(Kind::Rewarded, [&](Result r) { result = r; });
    EXPECT_FALSE(result);
    Step();
    EXPECT_EQ(result, Result::Completed);
    EXPECT_FALSE(ads.IsReady(Kind::Rewarded));  // the next one must be loaded
    // The whole list is compared, so order and number count: the reward is announced before the
    // closing, and no event comes twice.
    EXPECT_EQ(events, (std::vector<std::pair<Kind, Event>>{{Kind::Rewarded, Event::Loaded},
                                                           {Kind::Rewarded, Event::Opened},
                                                           {Kind::Rewarded, Event::Rewarded},
                                                           {Kind::Rewarded, Event::Closed}}));
    EXPECT_TRUE(ads.requests.Asked("Show Rewarded"));
}

TEST_F(AdsTest, ScriptedOutcomes) {
    struct Case {
        bool fill;
        Result scripted;
        Result expected;
    };
    const Case cases[] = {
        {true, Result::Skipped, Result::Skipped},
        {true, Result::Failed, Result::Failed},
        {false, Result::Completed, Result::NotReady},  // no video found: nothing to show
    };
    for (const Case& c : cases) {
        // This is the slot the Interstitial loads here depend on. With false the load ends in
        // FailedToLoad and Show answers NotReady, whatever showResult says.
        ads.fill[1] = c.fill;
        ads.showResult = c.scripted;
        ads.Load(Kind::Interstitial);
        Step();
        std::optional<Result> result;
        ads.Show(Kind::Interstitial, [&](Result r) { result = r; });
        Step();
        EXPECT_EQ(result, c.expected);
    }
    // The last round ends with the failed load, so a Show that finds nothing to play adds no event
    // of its own.
    EXPECT_EQ(events.back(), (std::pair{Kind::Interstitial, Event::FailedToLoad}));
}

TEST_F(AdsTest, RepliesOfAStandInThatIsGoneAreDropped) {
    bool answered = false;
    {
        // The inner block destroys the service after Show has asked but before the world steps, so
        // the reply is still pending when its sender goes.
        DesktopAds shortLived(world);
        shortLived.Show(Kind::Rewarded, [&](Result) { answered = true; });
    }
    Step();
    EXPECT_FALSE(answered);
}

TEST_F(AdsTest, AVideoPlaysForItsTimeOnTheWorldsClock) {
    // How each scripted ending looks to the listener: only a rewarded video watched to the
    // end earns, a skipped one closes early, a failed one never opens.
    struct Case {
        Kind kind;
        Result scripted;
        // Seconds of world time between Show and its callback.
        double closesAfter;
        std::vector<Event> shown;
    };
    const Case cases[] = {
        {Kind::Rewarded, Result::Completed, 30, {Event::Opened, Event::Rewarded, Event::Closed}},
        {Kind::Rewarded, Result::Skipped, 5, {Event::Opened, Event::Closed}},
        {Kind::Interstitial, Result::Completed, 30, {Event::Opened, Event::Closed}},
        {Kind::Rewarded, Result::Failed, 0, {Event::ShowFailed}},
    };
    ads.showSeconds = 30;
    ads.skipSeconds = 5;
    for (const Case& c : cases) {
        ads.showResult = c.scripted;
        ads.Load(c.kind);
        Step();
        // Drops the Loaded event, so that the list compared below holds only what Show caused.
        events.clear();
        std::optional<Result> result;
        ads.Show(c.kind, [&](Result r) { result = r; });
        const double shownAt = world.time.unscaledTime;
        // The limit of 60 seconds is well above the longest case of 30, so running into it means
        // that no answer came.
        ASSERT_TRUE(world.RunUntil([&] { return result.has_value(); }, 60.f));
        EXPECT_EQ(result, c.scripted);
        // The answer lands on a world step and not on the exact second, hence the tolerance: a
        // skipped video may answer between 4.95 and 5.05 seconds.
        EXPECT_NEAR(world.time.unscaledTime - shownAt, c.closesAfter, 0.05);
        std::vector<Event> shown;
        for (const auto& [kind, event] : events) shown.push_back(event);
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(ads.IsShowing());
    }
}

TEST_F(AdsTest, ASecondShowWhileOneIsOnScreenHasNothingToShow) {
    ads.showSeconds = 10;
    ads.Load(Kind::Rewarded);
    ads.Load(Kind::Interstitial);
    Step();
    std::optional<Result> first, second;
    ads.Show(Kind::Rewarded, [&](Result r) { first = r; });
    ads.Show(Kind::Interstitial, [&](Result r) { second = r; });
    // One step is enough to refuse the second request, while the first video still has nearly all
    // of its 10 seconds to run.
    Step();
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(second, Result::NotReady);
    EXPECT_TRUE(ads.IsReady(Kind::Interstitial));  // still there for later
    world.RunFor(10.5f);
    EXPECT_EQ(first, Result::Completed);
}

TEST_F(AdsTest, TheAppKeyIsNeverLogged) {
    ads.Start("4f1c9a2e");
    EXPECT_TRUE(ads.started);
    // The fixture began capturing before Start ran, so a key written by Start would be found here.
    EXPECT_FALSE(world.log.Contains("4f1c9a2e"));
}
