/*
 * Checks what the desktop analytics service keeps of the reports sent to it. One report leaves
 * traces in several places: lists in memory, the record of requests, the world's log and an event
 * file in the data folder. These differ in detail, so the tests send a few reports and compare the
 * places with each other: the user id and app event text stay out of the log, and the start keys
 * stay out of both log and file. The file is also bounded in size and gives up its oldest lines
 * first.
 */
#include <gtest/gtest.h>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "services/analytics/DesktopAnalytics.h"

using Services::Analytics;
using Services::DesktopAnalytics;

namespace {

struct AnalyticsTest : ::testing::Test {
    AnalyticsTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        // The service is looked up through the world and not owned here. The cast leaves null if
        // the world's service is of another type, which the first test asserts against.
        analytics = dynamic_cast<DesktopAnalytics*>(&Analytics::Of(world));
    }
    Engine::World world;
    DesktopAnalytics* analytics = nullptr;
};

}  // namespace

TEST_F(AnalyticsTest, RecordsEveryKindOfReportAndLogsIt) {
    ASSERT_NE(analytics, nullptr);

    analytics->SetUserId("player-1");
    analytics->LogEvent("level_up", {{"level", "3"}});
    analytics->TrackAttribution("purchase", {{"product", "gem_100"}, {"price", "0.99"}});
    analytics->LogAppEvent("PlayFabErrorLog", "PlayFabError Report : ServiceUnavailable");
    // An app event can carry plain text or a set of parameters; the two calls use one form each.
    analytics->LogAppEvent("MatchSearch", {{"Id", "player-1"}, {"Log", ""}});

    EXPECT_EQ(analytics->userId, "player-1");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].parameters.at("level"), "3");
    ASSERT_EQ(analytics->attributions.size(), 1u);
    EXPECT_EQ(analytics->attributions[0].name, "purchase");
    ASSERT_EQ(analytics->appEvents.size(), 2u);
    EXPECT_EQ(analytics->appEvents[0].second, "PlayFabError Report : ServiceUnavailable");
    // Records line up with appEvents by position, so index 1 is MatchSearch, the second app event
    // sent.
    EXPECT_EQ(analytics->appEventRecords[1].parameters.at("Id"), "player-1");
    // Parameters are written in key order and not in the order passed: price comes before product.
    EXPECT_TRUE(analytics->requests.Asked("TrackAttribution purchase price=0.99 product=gem_100"));
    EXPECT_TRUE(world.log.Contains("[Analytics] LogEvent level_up level=3"));
    // The user id and an app event's text stay out of the log.
    EXPECT_FALSE(world.log.Contains("player-1"));
    EXPECT_FALSE(world.log.Contains("ServiceUnavailable"));
}

TEST_F(AnalyticsTest, TheEventFileHoldsOneLineEachAndNoKey) {
    analytics->Start("ABCDEFGHIJ0123456789", nullptr);
    analytics->ConnectAttribution("0123456789ABCDEF0123456789ABCDEF");
    analytics->LogEvent("Start", {});
    analytics->TrackSale("gem_100", "USD", 1, 0.99);
    // The line break must become a space, or this report would take two lines of the file and the
    // count of five below would be wrong.
    analytics->LogAppEvent("PlayFabErrorLog", "two\nlines");

    const auto lines = analytics->FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Start");
    EXPECT_EQ(lines[1], "ConnectAttribution");
    EXPECT_EQ(lines[2], "LogEvent Start");
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test. TrackSale is stored as an attribution named sale, with the product among its
    // parameters.
    EXPECT_EQ(lines[3].rfind("TrackAttribution sale currency=USD price=0.99", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "LogAppEvent PlayFabErrorLog Log=two lines");
    ASSERT_EQ(analytics->attributions.size(), 1u);
    EXPECT_EQ(analytics->attributions[0].parameters.at("product"), "gem_100");
    for (const char* key : {"ABCDEFGHIJ0123456789", "0123456789ABCDEF0123456789ABCDEF"}) {
        EXPECT_FALSE(world.log.Contains(key));
        for (const auto& l : lines) EXPECT_EQ(l.find(key), std::string::npos);
    }
}

TEST_F(AnalyticsTest, TheEventFileKeepsTheNewestLinesWithinItsBound) {
    const std::string filler(1000, 'x');
    // Writes 200 lines of a little over 1000 characters, more than 200,000 in all.
    for (int i = 0; i < 200; ++i) analytics->LogEvent("e" + std::to_string(i), {{"pad", filler}});
    const auto text = world.dataFolder().ReadText(DesktopAnalytics::FileName);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), DesktopAnalytics::MaxFileBytes);
    const auto lines = analytics->FileLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("LogEvent e199 ", 0), 0u);
    // Trimming must leave a good part of the history, not just the newest line.
    EXPECT_GT(lines.size(), 50u);

    // One report bigger than the whole file is cut, not lost.
    analytics->LogEvent("huge", {{"pad", std::string(2 * DesktopAnalytics::MaxFileBytes, 'y')}});
    EXPECT_LE(world.dataFolder().ReadText(DesktopAnalytics::FileName)->size(),
              DesktopAnalytics::MaxFileBytes);
    // The cut takes the end of the line, so the report's name at its start can still be read.
    EXPECT_EQ(analytics->FileLines().back().rfind("LogEvent huge", 0), 0u);
}
