#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "services/analytics/DesktopAnalytics.h"

using Services::Analytics;
using Services::DesktopAnalytics;

TEST(DesktopAnalytics, RecordsEveryKindOfReportAndLogsIt) {
    Engine::World world;
    world.log.echoToStderr = false;
    world.log.StartCapture();
    auto* analytics = dynamic_cast<DesktopAnalytics*>(&Analytics::Of(world));
    ASSERT_NE(analytics, nullptr);

    analytics->SetUserId("player-1");
    analytics->LogEvent("level_up", {{"level", "3"}});
    analytics->TrackAttribution("purchase", {{"product", "gem_100"}, {"price", "0.99"}});
    analytics->LogAppEvent("PlayFabErrorLog", "PlayFabError Report : ServiceUnavailable");

    EXPECT_EQ(analytics->userId, "player-1");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].parameters.at("level"), "3");
    ASSERT_EQ(analytics->attributions.size(), 1u);
    EXPECT_EQ(analytics->attributions[0].name, "purchase");
    ASSERT_EQ(analytics->appEvents.size(), 1u);
    EXPECT_EQ(analytics->appEvents[0].second, "PlayFabError Report : ServiceUnavailable");
    EXPECT_TRUE(analytics->requests.Asked("TrackAttribution purchase price=0.99 product=gem_100"));
    EXPECT_TRUE(world.log.Contains("[Analytics] LogEvent level_up level=3"));
    // The user id and an app event's text stay out of the log.
    EXPECT_FALSE(world.log.Contains("player-1"));
    EXPECT_FALSE(world.log.Contains("ServiceUnavailable"));
}
