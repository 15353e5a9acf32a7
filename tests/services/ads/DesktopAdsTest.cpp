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
    EXPECT_EQ(events, (std::vector<std::pair<Kind, Event>>{{Kind::Rewarded, Event::Loaded},
                                                           {Kind::Rewarded, Event::Opened},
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
        ads.fill[1] = c.fill;
        ads.showResult = c.scripted;
        ads.Load(Kind::Interstitial);
        Step();
        std::optional<Result> result;
        ads.Show(Kind::Interstitial, [&](Result r) { result = r; });
        Step();
        EXPECT_EQ(result, c.expected);
    }
    EXPECT_EQ(events.back(), (std::pair{Kind::Interstitial, Event::FailedToLoad}));
}

TEST_F(AdsTest, RepliesOfAStandInThatIsGoneAreDropped) {
    bool answered = false;
    {
        DesktopAds shortLived(world);
        shortLived.Show(Kind::Rewarded, [&](Result) { answered = true; });
    }
    Step();
    EXPECT_FALSE(answered);
}
