/*
 * Checks how the account sends cloud requests, what it does when they fail, and how the clock
 * offset from a time sync is applied. Tests inject failures or replace a cloud function, then step
 * frames until a log line, an app event or a callback shows that the answer was handled. Send
 * counts per request kind, the captured log and the analytics events together tell a retry from a
 * mere report and from a quiet failure. The clock tests rest on timerSyncTimeSpan, which is
 * subtracted from the device time to give the corrected clock. The suite runs in-process and over
 * HTTP.
 */
#include <nlohmann/json.hpp>

#include "game/account/ReplyReader.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

using nlohmann::json;

// Supplies an echo function for the server and a matching request, so that a test can tell from
// the replies which arguments each send carried.
class PlayerDataRequestTest : public AccountFixture {
protected:
    // A function that echoes its argument "n", to see which arguments arrived.
    void AddEchoFunction() {
        // The number goes back as text, and a call without "n" answers "-1".
        service->Functions().Register("TestEcho", [](Services::CloudContext&, const json& args) {
            return json{{"result", "ok"}, {"n", std::to_string(args.value("n", -1))}};
        });
    }

    // Sends are counted under the kind "Echo", while failures are injected under the function name
    // "TestEcho". The request keeps the seen pointer, so the vector must outlive every reply,
    // including those to resends.
    PlayerData::CloudRequest Echo(int n, PlayerData::ErrorStyle style, std::vector<int>* seen) {
        PlayerData::CloudRequest r;
        r.kind = "Echo";
        r.functionName = "TestEcho";
        r.arguments = Engine::JsonValue::MakeObject();
        r.arguments->Set("n", n);
        r.generateEvent = true;
        r.style = style;
        r.onResult = [seen](const Services::CloudFunctionResult& reply) {
            // Reads the digits in the string as a number; a reply without a usable "n" is recorded
            // as -1 and so stays visible in seen.
            auto n = ReplyReader::FromText(reply.functionResult).Integer("n");
            seen->push_back(static_cast<int>(n.value_or(-1)));
        };
        return r;
    }
};

TEST_P(PlayerDataRequestTest, TimeSyncSetsTheServerCorrectedClock) {
    // One server clock behind the device and one ahead of it: -60000 makes the corrected clock
    // read a minute later than the device.
    struct Case {
        std::chrono::milliseconds serverBehind;
    } cases[] = {{std::chrono::milliseconds(1500)}, {std::chrono::milliseconds(-60000)}};
    Connect();
    EXPECT_EQ(player->GetTimerSync(), player->GetDateTime());  // zero until the first reply
    for (const auto& c : cases) {
        serverBehind = c.serverBehind;
        // Each sync so far has logged one line, so the number of sends is also the number of lines
        // to exceed: 0 in the first round, 1 in the second.
        const int before = player->SendCount("TimerSync");
        player->TimerSync();
        ASSERT_TRUE(
            Step([&] { return world->log.Count("GetTimerSync ") > static_cast<size_t>(before); }));
        EXPECT_EQ(player->timerSyncTimeSpan, c.serverBehind);
        // adjusttime 1500: the corrected clock reads 1.5 s behind the device's UTC clock.
        EXPECT_EQ(player->GetTimerSync(), deviceNow - c.serverBehind);
        EXPECT_EQ(player->GetDateTime(), deviceNow);
    }
}

TEST_P(PlayerDataRequestTest, AnAbsurdClockOffsetIsRefusedAndTheOffsetKept) {
    // The handler captures this by reference, so each new value reaches the next reply without
    // registering again. It is changed only between requests.
    std::string adjust;
    Connect();
    // Replaced while no request is in flight.
    service->Functions().Register("TimerSync_0115", [&](Services::CloudContext&, const json&) {
        return json{{"result", "2024-05-01T09:30:00.000Z"},
                    {"clienttime", "2024-05-01T09:30:00.000Z"},
                    {"adjusttime", adjust}};
    });
    // Starting from a nonzero offset makes a refusal that resets it to zero show up as a failure.
    player->timerSyncTimeSpan = std::chrono::milliseconds(1500);
    // The first value is the largest signed 64-bit number, the second is more than twelve thousand
    // years in milliseconds, and the third does not fit into 64 bits at all.
    for (const char* value : {"9223372036854775807", "-400000000000000", "99999999999999999999"}) {
        adjust = value;
        const size_t before = world->log.Count("adjusttime out of range");
        player->TimerSync();
        ASSERT_TRUE(
            Step([&] { return world->log.Count("adjusttime out of range") > before; }))
            << value;
        EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(1500)) << value;
    }
    // A year off is a wrong clock, not a broken reply.
    adjust = "31536000000";
    // 365 days of 86400 seconds are 31536000000 ms, which must be accepted as it stands.
    player->TimerSync();
    ASSERT_TRUE(Step([&] { return player->timerSyncTimeSpan != std::chrono::milliseconds(1500); }));
    EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(31536000000));
}

TEST_P(PlayerDataRequestTest, TestDateMovesTheCorrectedClockOnTheNextFrame) {
    Connect();
    player->strLocalCheatDate = "2024-05-03T09:30:00Z";
    // The date is picked up during a frame, so the clock has not moved until the world is stepped.
    world->Step(1.f / 60.f);
    EXPECT_EQ(player->GetTimerSync(), *Services::TimeText::Parse("2024-05-03T09:30:00Z"));
    // The same value again changes nothing, even when the offset was moved meanwhile.
    player->timerSyncTimeSpan = std::chrono::milliseconds(7);
    player->strLocalCheatDate = "2024-05-03T09:30:00Z";
    world->Step(1.f / 60.f);
    // Had the date been applied again, the 7 ms would have been overwritten by a newly computed
    // offset.
    EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(7));
    // Clearing it keeps the offset last computed.
    player->strLocalCheatDate.clear();
    world->Step(1.f / 60.f);
    EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(7));
}

TEST_P(PlayerDataRequestTest, ReportAndRetryResendsAboutOnceASecondUntilItGetsThrough) {
    Connect();
    // Ten failures and then a success give 11 sends with ten gaps of a second. That is why the
    // wait below is allowed up to 60 seconds.
    service->InjectFailure("TimerSync_0115", Services::BackendErrorCode::ServiceUnavailable, 10);
    serverBehind = std::chrono::milliseconds(1500);
    const double start = world->time.time;
    player->TimerSync();
    ASSERT_TRUE(Step([&] { return world->log.Contains("GetTimerSync "); }, 60.f));
    EXPECT_EQ(player->SendCount("TimerSync"), 11);
    // A second of game time between sends; over HTTP the replies also take
    // real time, during which the frames go on.
    EXPECT_GE(world->time.time - start, 10.0);
    // The upper bound leaves half a second in all for ten gaps, which holds only where replies
    // take no real time.
    if (GetParam() == Path::InProcess) {
        EXPECT_LT(world->time.time - start, 10.5);
    }
    EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(1500));
    // Every failure was reported: two log lines and one app event each.
    EXPECT_EQ(world->log.Count("PlayFab Error State : ServiceUnavailable"), 10u);
    EXPECT_EQ(world->log.Count("PlayFab : ServiceUnavailable (1123, HTTP 503)"), 10u);
    // Must stop the test on a wrong count, because the lines below index the first event.
    ASSERT_EQ(analytics->appEvents.size(), 10u);
    EXPECT_EQ(analytics->appEvents[0].first, "PlayFabErrorLog");
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(analytics->appEvents[0].second.rfind("PlayFabError Report : ServiceUnavailable", 0), 0u);
    EXPECT_NE(analytics->appEvents[0].second.find(", Error Type : ServiceUnavailable"),
              std::string::npos);
}

TEST_P(PlayerDataRequestTest, AResendUsesTheLatestArgumentsOfItsKind) {
    Connect();
    AddEchoFunction();
    std::vector<int> seen;
    service->InjectFailure("TestEcho", Services::BackendErrorCode::InternalError, 1);
    player->SendCloudFunction(Echo(1, PlayerData::ErrorStyle::ReportAndRetry, &seen));
    // The event marks the first failure as handled, with its resend still waiting.
    ASSERT_TRUE(Step([&] { return analytics->appEvents.size() == 1; }));
    // A newer request of the same kind before the retry fires.
    service->InjectFailure("TestEcho", Services::BackendErrorCode::InternalError, 1);
    // This send goes out before the pending resend and takes the second injected failure. Both
    // resends then carry the newest arguments, so 1 is not echoed: seen is {2, 2} after four
    // sends.
    player->SendCloudFunction(Echo(2, PlayerData::ErrorStyle::ReportAndRetry, &seen));
    ASSERT_TRUE(Step([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    EXPECT_EQ(player->SendCount("Echo"), 4);
}

TEST_P(PlayerDataRequestTest, ReportOnlyReportsAndStops) {
    Connect();
    AddEchoFunction();
    std::vector<int> seen;
    service->InjectFailure("TestEcho", Services::BackendErrorCode::InternalError, 1);
    player->SendCloudFunction(Echo(1, PlayerData::ErrorStyle::ReportOnly, &seen));
    ASSERT_TRUE(Step([&] { return analytics->appEvents.size() == 1; }));
    // Three seconds is well beyond the one-second resend interval, so a retry would have raised
    // the send count by now.
    StepSeconds(3.f);
    EXPECT_EQ(player->SendCount("Echo"), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(world->log.Contains("PlayFab : InternalError"));
}

TEST_P(PlayerDataRequestTest, LogAndHideHidesTheIndicatorWithoutReportOrRetry) {
    Connect();
    AddEchoFunction();
    std::vector<int> seen;
    bool indicatorHidden = false;
    service->InjectFailure("TestEcho", Services::BackendErrorCode::InsufficientFunds, 1);
    auto r = Echo(1, PlayerData::ErrorStyle::LogAndHide, &seen);
    r.hideIndicator = [&] { indicatorHidden = true; };
    player->SendCloudFunction(std::move(r));
    // This style neither calls onResult nor raises an app event, so the hook is what the test can
    // wait for.
    ASSERT_TRUE(Step([&] { return indicatorHidden; }));
    StepSeconds(3.f);
    EXPECT_EQ(player->SendCount("Echo"), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(analytics->appEvents.empty());
    bool logged = false;
    // The line must open with a bracketed prefix; what stands between the brackets is left open.
    for (const auto& e : world->log.Captured())
        logged |= e.message.rfind("[", 0) == 0 &&
                  e.message.find("] PlayFab : InsufficientFunds") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_P(PlayerDataRequestTest, PlayerStartedRequestsShowTheBusyPopup) {
    Connect();
    AddEchoFunction();
    std::vector<int> seen;
    auto r = Echo(5, PlayerData::ErrorStyle::ReportAndRetry, &seen);
    r.playerStarted = true;
    player->SendCloudFunction(std::move(r));
    // Checked before any frame is stepped: the popup has to be up as soon as the request is made.
    EXPECT_TRUE(screens.waitingShown);
    ASSERT_TRUE(Step([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], 5);
}

TEST_P(PlayerDataRequestTest, ScriptErrorsAreLoggedAndNotRetried) {
    Connect();
    service->Functions().Register(
        "TimerSync_0115", [](Services::CloudContext&, const json&) -> json {
            throw Services::ScriptFailure{"CloudScriptException", "broken"};
        });
    // TimerSync is resent after transport failures, but a script that throws counts as an answer:
    // the completion handler logs it and the request ends there.
    player->TimerSync();
    ASSERT_TRUE(
        Step([&] { return world->log.Contains("OnCompleteTimerSync : at TimerSync_0115"); }));
    StepSeconds(2.f);
    EXPECT_EQ(player->SendCount("TimerSync"), 1);
    // The failed script leaves the offset at its initial zero.
    EXPECT_EQ(player->timerSyncTimeSpan, std::chrono::milliseconds(0));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PlayerDataRequestTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace AccountTest
