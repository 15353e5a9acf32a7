/*
 * Checks how named server functions behave when a player calls them: the reply, the data they
 * keep, the errors they end in, the events recorded and the leaderboards their statistics feed. A
 * test that needs a function of its own registers it in beforeStart and only then starts the
 * service. Most calls go through a BackendClient and the Call helper; Raw sends bare requests
 * where the HTTP status or many threads matter. Results are mostly read back through other
 * operations.
 */
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/common/BackendFixture.h"

namespace BackendTest {
namespace {

using nlohmann::json;

class BackendCloudFunctionTest : public BackendFixture {
protected:
    // Wraps the callback pair of ExecuteCloudFunction in Run, which hands back one Outcome. Two
    // layers can fail: Ok() speaks for the request, while value->error tells of a function that
    // ran and gave up. A nullopt event leaves the flag out of the request.
    Outcome<CloudFunctionResult> Call(BackendClient& c, const std::string& name,
                                      const std::string& args, std::optional<bool> event = true) {
        return Run<CloudFunctionResult>(
            [&](auto ok, auto err) { c.ExecuteCloudFunction(name, args, event, ok, err); });
    }
};

// The adjustment is the client's time minus the server's, in milliseconds and as text: a device
// 1.5 s ahead gets 1500, one a minute behind gets -60000. Text that is no time still gets a
// successful reply, with 0.
TEST_P(BackendCloudFunctionTest, TimerSyncTellsHowFarTheDeviceRunsAhead) {
    StartService();
    BackendClient& c = SignedInClient("device-sync");
    struct Case {
        std::string clientTime;
        std::string adjust;
    } cases[] = {{TimeText::Format(now + std::chrono::milliseconds(1500)), "1500"},
                 {TimeText::Format(now - std::chrono::minutes(1)), "-60000"},
                 {"2024-05-01T18:30:00+09:00", "0"},
                 {"not a time", "0"}};
    for (const auto& k : cases) {
        auto r = Call(c, "TimerSync_0115", json{{"clienttime", k.clientTime}}.dump());
        ASSERT_TRUE(r.Ok());
        ASSERT_FALSE(r.value->error);
        json result = json::parse(r.value->functionResult);
        EXPECT_EQ(result["adjusttime"], k.adjust) << k.clientTime;
        EXPECT_EQ(result["clienttime"], k.clientTime);
        EXPECT_EQ(result["result"], TimeText::Format(now));
    }
}

TEST_P(BackendCloudFunctionTest, RewardBoxInfoWritesTheSlotsOnce) {
    StartService();
    BackendClient& c = SignedInClient("device-boxes");
    auto first = Call(c, "SetRewardBoxInfo", "");
    ASSERT_TRUE(first.Ok());
    // The answer here is the four-letter string, not a JSON null, which would fail this
    // comparison.
    EXPECT_EQ(json::parse(first.value->functionResult)["result"], "null");
    auto data =
        Run<UserDataResult>([&](auto ok, auto err) { c.GetUserReadOnlyData("", {}, ok, err); });
    ASSERT_TRUE(data.Ok());
    EXPECT_EQ(data.value->data.size(), 24u);
    EXPECT_EQ(data.value->data["RewardBox-1"].value, "none");
    EXPECT_EQ(data.value->data["RewardBoxPurchase-3"].value, "-1");
    EXPECT_EQ(data.value->data["RewardBox-4-AddBoxTime"].value, "none");

    // The player's own writes never reach read-only data, and a second call
    // keeps what the server holds.
    ASSERT_TRUE(Run<int64_t>([&](auto ok, auto err) {
                    c.UpdateUserData({{"RewardBox-1", "open"}}, std::nullopt, ok, err);
                }).Ok());
    ASSERT_TRUE(Call(c, "SetRewardBoxInfo", "").Ok());
    auto again = Run<UserDataResult>(
        [&](auto ok, auto err) { c.GetUserReadOnlyData("", {"RewardBox-1"}, ok, err); });
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.value->data["RewardBox-1"].value, "none");
}

// Sets apart two kinds of failure. An unknown name, unfit arguments and an injected fault fail the
// request and show in Code(); a ScriptFailure thrown by the function leaves the request Ok and
// shows in the result's error member.
TEST_P(BackendCloudFunctionTest, FailuresOfTheDispatcher) {
    beforeStart = [](BackendService& s) {
        s.Functions().Register("TestGiveUp", [](CloudContext& ctx, const json&) -> json {
            ctx.SetReadOnlyValue("Written", "yes");
            throw ScriptFailure{"CloudScriptException", "gave up"};
        });
    };
    StartService();
    BackendClient& c = SignedInClient("device-dispatch");

    auto unknown = Call(c, "NoSuchFunction", "");
    EXPECT_EQ(unknown.Code(), BackendErrorCode::FunctionNotFound);

    // Valid JSON, but an array where the dispatcher wants an object.
    auto badArgs = Call(c, "TimerSync_0115", "[1]");
    EXPECT_EQ(badArgs.Code(), BackendErrorCode::InvalidParams);

    // A script error is a reply, not a failed request, and keeps nothing.
    auto script = Call(c, "TestGiveUp", "{}");
    ASSERT_TRUE(script.Ok());
    ASSERT_TRUE(script.value->error);
    EXPECT_EQ(script.value->error->message, "gave up");
    EXPECT_FALSE(script.value->error->stackTrace.empty());
    auto data = Run<UserDataResult>(
        [&](auto ok, auto err) { c.GetUserReadOnlyData("", {"Written"}, ok, err); });
    ASSERT_TRUE(data.Ok());
    EXPECT_TRUE(data.value->data.empty());

    // An injected failure hits the named function, once.
    service->InjectFailure("TimerSync_0115", BackendErrorCode::ServiceUnavailable, 1);
    auto injected = Call(c, "TimerSync_0115", "{}");
    EXPECT_EQ(injected.Code(), BackendErrorCode::ServiceUnavailable);
    EXPECT_EQ(injected.error->httpStatus, 503);
    EXPECT_TRUE(Call(c, "TimerSync_0115", "{}").Ok());
}

// Three calls differ only in the flag, and one event is counted: true records, while false and an
// absent flag do not.
TEST_P(BackendCloudFunctionTest, TheGenerateEventFlagRecordsTheCall) {
    StartService();
    BackendClient& c = SignedInClient("device-events");
    ASSERT_TRUE(Call(c, "TimerSync_0115", "{}", true).Ok());
    ASSERT_TRUE(Call(c, "TimerSync_0115", "{}", false).Ok());
    ASSERT_TRUE(Call(c, "TimerSync_0115", "{}", std::nullopt).Ok());
    EXPECT_EQ(service->EventCount(c.PlayerId()), 1);
}

// Requests that arrive together are committed together; one that fails
// drops only its own writes, whichever group it shared.
TEST_P(BackendCloudFunctionTest, AFailedRequestDropsOnlyItsOwnWrites) {
    beforeStart = [](BackendService& s) {
        s.Functions().Register("TestWrite", [](CloudContext& ctx, const json& args) -> json {
            // Writes first and fails after, so that a refused call has a write to be dropped.
            ctx.SetUserValue(args.at("k").get<std::string>(), "v", DataPermission::Private);
            if (args.value("fail", false))
                throw ServiceFailure{BackendError::Make(BackendErrorCode::InvalidParams, "no")};
            return json{{"result", "ok"}};
        });
    };
    StartService();
    constexpr int kDevices = 8, kCalls = 20;
    std::vector<std::string> tickets;
    for (int d = 0; d < kDevices; ++d) {
        // All logins finish before the first thread starts; from then on tickets is only read, so
        // the threads need no lock for it.
        auto r = Raw(BackendCall{"LoginWithDeviceId", "",
                                 json{{"DeviceId", "group-" + std::to_string(d)},
                                      {"CreateAccount", true}}
                                     .dump()});
        tickets.push_back(json::parse(r.body).at("SessionTicket").get<std::string>());
    }
    std::vector<std::thread> threads;
    std::atomic<int> wrongAnswers{0};
    // Each thread takes its own copy of d, because the loop changes the variable while the thread
    // runs.
    for (int d = 0; d < kDevices; ++d)
        threads.emplace_back([&, d] {
            for (int i = 0; i < kCalls; ++i) {
                // Neighbouring devices are out of step: in round 0 device 0 writes and device 1
                // fails, in round 1 they swap. A shared group is thus likely to mix good and bad.
                const bool fail = (i + d) % 2 == 1;
                const json args{{"k", "k" + std::to_string(i)}, {"fail", fail}};
                auto r = Raw(BackendCall{"ExecuteCloudFunction", tickets[d],
                                         json{{"FunctionName", "TestWrite"},
                                              {"FunctionParameter", args}}
                                             .dump()});
                if (r.httpStatus != (fail ? 400 : 200)) ++wrongAnswers;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrongAnswers, 0);
    for (int d = 0; d < kDevices; ++d) {
        auto r = Raw(BackendCall{"GetUserData", tickets[d], "{}"});
        const json data = json::parse(r.body).at("Data");
        // Checks both ways, kept and dropped: device 1 must hold k1, k3 up to k19 and lack k0, k2
        // up to k18.
        for (int i = 0; i < kCalls; ++i)
            EXPECT_EQ(data.contains("k" + std::to_string(i)), (i + d) % 2 == 0) << d << " " << i;
    }
}

// Arguments keep the order the caller wrote, from the request body to the event stream.
TEST_P(BackendCloudFunctionTest, ArgumentsKeepTheirOrderEndToEnd) {
    class Recorder : public IBackendTransport {
    public:
        explicit Recorder(std::shared_ptr<IBackendTransport> next) : next_(std::move(next)) {}
        void Send(BackendCall call, std::function<void(BackendReply)> done) override {
            // Copied first, since the next line moves call away.
            bodies.push_back(call.body);
            next_->Send(std::move(call), std::move(done));
        }
        std::vector<std::string> bodies;

    private:
        std::shared_ptr<IBackendTransport> next_;
    };
    StartService();
    // Signing in here creates the account; the login below passes false for creation and so
    // depends on it. The id is kept to look up the player's events.
    const std::string device = SignedInClient("device-order").PlayerId();
    auto recorder = std::make_shared<Recorder>(NewTransport());
    BackendClient c(recorder, queue.Poster());
    ASSERT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    c.LoginWithDeviceId("device-order", false, {}, ok, err);
                }).Ok());
    // Neither key list is in alphabetical order (zeta before alpha, y before b). A pass through
    // plain nlohmann::json, which sorts object keys, would change the text and fail the
    // comparisons.
    const std::string args = R"({"zeta":1,"alpha":{"y":true,"b":[2,1]},"mid":"m"})";
    for (std::optional<bool> flag : {std::optional<bool>(true), std::optional<bool>()}) {
        ASSERT_TRUE(Run<CloudFunctionResult>([&](auto ok, auto err) {
                        c.ExecuteCloudFunction("TimerSync_0115", args, flag, ok, err);
                    }).Ok());
    }
    // The login is body 0, and the two calls follow as 1 and 2.
    ASSERT_EQ(recorder->bodies.size(), 3u);
    EXPECT_EQ(recorder->bodies[1],
              R"({"FunctionName":"TimerSync_0115","FunctionParameter":)" + args +
                  R"(,"GenerateEvent":true})");
    // An unset flag leaves the member out altogether; it is not sent as null or false.
    EXPECT_EQ(recorder->bodies[2],
              R"({"FunctionName":"TimerSync_0115","FunctionParameter":)" + args + "}");
    // One entry for two calls: only the flagged one was recorded, its arguments byte for byte.
    EXPECT_EQ(service->EventArguments(device), std::vector<std::string>{args});
}

// Statistics are set by a server function, 300 for a, 450 for b and 380 for c, which ranks them b,
// c, a. Each leaderboard query below cuts a different piece out of that order.
TEST_P(BackendCloudFunctionTest, LeaderboardsFollowTheStatisticsFunctionsWrite) {
    beforeStart = [](BackendService& s) {
        s.Functions().Register("TestSetDistance", [](CloudContext& ctx, const json& args) -> json {
            ctx.Store().SetStatistic(ctx.PlayerId(), "BestDistance", args.at("d").get<int>());
            return json{{"result", "ok"}};
        });
    };
    StartService();
    BackendClient& a = SignedInClient("device-la");
    BackendClient& b = SignedInClient("device-lb");
    BackendClient& c = SignedInClient("device-lc");
    ASSERT_TRUE(Call(a, "TestSetDistance", R"({"d":300})").Ok());
    ASSERT_TRUE(Call(b, "TestSetDistance", R"({"d":450})").Ok());
    ASSERT_TRUE(Call(c, "TestSetDistance", R"({"d":380})").Ok());
    ASSERT_TRUE(Run<Empty>([&](auto ok, auto err) { a.AddFriend(c.PlayerId(), ok, err); }).Ok());

    auto top = Run<std::vector<LeaderboardEntry>>(
        [&](auto ok, auto err) { a.GetLeaderboard("BestDistance", 0, 2, ok, err); });
    ASSERT_TRUE(top.Ok());
    ASSERT_EQ(top.value->size(), 2u);
    EXPECT_EQ((*top.value)[0].playerId, b.PlayerId());
    EXPECT_EQ((*top.value)[1].statValue, 380);

    auto friends = Run<std::vector<LeaderboardEntry>>(
        [&](auto ok, auto err) { a.GetFriendLeaderboard("BestDistance", 0, 10, ok, err); });
    ASSERT_TRUE(friends.Ok());
    // One friend, yet two entries: the board counts the caller in, c with 380 ahead of a with 300,
    // and leaves out b.
    ASSERT_EQ(friends.value->size(), 2u);
    EXPECT_EQ((*friends.value)[0].playerId, c.PlayerId());

    auto around = Run<std::vector<LeaderboardEntry>>(
        [&](auto ok, auto err) { a.GetLeaderboardAroundPlayer("BestDistance", 1, ok, err); });
    ASSERT_TRUE(around.Ok());
    ASSERT_EQ(around.value->size(), 1u);
    // Positions count from zero, so 2 is third place. A window of one entry holds just the caller.
    EXPECT_EQ((*around.value)[0].position, 2);

    auto mine = Run<std::vector<StatisticValue>>(
        [&](auto ok, auto err) { a.GetPlayerStatistics({"BestDistance"}, ok, err); });
    ASSERT_TRUE(mine.Ok());
    ASSERT_EQ(mine.value->size(), 1u);
    EXPECT_EQ((*mine.value)[0].value, 300);

    auto list =
        Run<std::vector<FriendInfo>>([&](auto ok, auto err) { a.GetFriendsList(true, ok, err); });
    ASSERT_TRUE(list.Ok());
    ASSERT_EQ(list.value->size(), 1u);
    EXPECT_EQ((*list.value)[0].friendPlayerId, c.PlayerId());
}

// A TEST_P body is only a pattern until this line gives it values: each test above runs once in
// process and once over HTTP, named by PathName.
INSTANTIATE_TEST_SUITE_P(BothPaths, BackendCloudFunctionTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace BackendTest
