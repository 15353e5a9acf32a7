/*
 * Checks how a request queue numbers its requests, keeps error records, copies request data and
 * reports transport failures. The fixture builds the queue on a fake HTTP client with pass-through
 * hooks, so the request text goes out unchanged and the reply body comes back as it is. Unless a
 * test starts the worker itself, added requests stay queued, which is what lets the id tests
 * provoke collisions. The transport test starts the worker and then delivers results from its own
 * loop until the callback has run.
 */
#include "game/kez/KezRequestQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "engine/scene/World.h"
#include "services/http/FakeHttpClient.h"

using Kez::HttpRequestError;
using Kez::KezRequestQueue;

namespace {

class KezRequestQueueTest : public ::testing::Test {
protected:
    KezRequestQueueTest() : queue(world, client, Hooks()) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    static KezRequestQueue::Hooks Hooks() {
        KezRequestQueue::Hooks h;
        h.getRequest = [](Kez::RequestInfo& r, std::string&) {
            return std::optional<KezRequestQueue::Outgoing>(
                KezRequestQueue::Outgoing{"https://service.invalid/", r.reqData.value_or(""), ""});
        };
        h.readReply = [](const std::string& body, Engine::Log&, std::string&) {
            return std::optional<std::string>(body);
        };
        return h;
    }
    // The queue is built from the world and the client, so both are declared before it: members
    // are constructed in this order and destroyed in reverse.
    Engine::World world;
    Services::FakeHttpClient client;
    KezRequestQueue queue;  // worker not started: requests stay queued
};

}  // namespace

TEST_F(KezRequestQueueTest, IdsCountFromOneAndWrapToZeroAfterTheLargestInt) {
    EXPECT_EQ(queue.addRequest("{}", nullptr), 1);
    EXPECT_EQ(queue.addRequest("{}", nullptr), 2);
    // This sets the last id used, not the next one. After INT_MAX - 1 the next request gets
    // INT_MAX and the one after it wraps to 0; the step after that reaches 1, which the first
    // request still holds.
    queue.setRequestId(INT_MAX - 1);
    EXPECT_EQ(queue.addRequest("{}", nullptr), INT_MAX);
    EXPECT_EQ(queue.addRequest("{}", nullptr), 0);
    EXPECT_EQ(queue.addRequest("{}", nullptr), -1) << "1 is still queued";
}

TEST_F(KezRequestQueueTest, AnIdStillQueuedIsRefusedAndTheCounterStaysAdvanced) {
    ASSERT_EQ(queue.addRequest("{}", nullptr), 1);
    ASSERT_EQ(queue.addRequest("{}", nullptr), 2);
    // Going back to 0 makes the next ids 1 and 2, both still queued. A refused request uses up its
    // number all the same, so the third attempt gets 3 instead of failing on 1 again.
    queue.setRequestId(0);
    EXPECT_EQ(queue.addRequest("{}", nullptr), -1);
    EXPECT_TRUE(world.log.Contains("이전에 요청한 아직 처리중인 아이디입니다. (id : 1)"));
    EXPECT_EQ(queue.addRequest("{}", nullptr), -1) << "2 is queued too";
    EXPECT_EQ(queue.addRequest("{}", nullptr), 3);
}

TEST_F(KezRequestQueueTest, ErrorMapIsEmptiedWhenItHoldsMoreThanAHundred) {
    // The size is tested before a record goes in: the 101st still fits because the map held only
    // 100. The next one finds 101, empties the map and is then stored alone.
    for (int id = 1; id <= 101; ++id) queue.addError(id, {404, "NotFound"});
    EXPECT_EQ(queue.errorCount(), 101u);
    queue.addError(500, {500, "InternalServerError"});
    EXPECT_EQ(queue.errorCount(), 1u);
    EXPECT_FALSE(queue.getError(1));
    EXPECT_EQ(queue.getError(500)->msg, "InternalServerError");

    // A record for an id that already has one replaces it.
    queue.addError(7, {404, "NotFound"});
    queue.addError(7, {503, "ServiceUnavailable"});
    EXPECT_EQ(queue.getError(7)->reqStatusCode, 503);
}

TEST_F(KezRequestQueueTest, StatusRecords) {
    // A status without a known name falls back to its number: 302 gives "Found", but 299 gives
    // "request error code : 299".
    struct Case {
        int status;
        const char* msg;
    } cases[] = {
        {-1, "request fail"},
        {400, "BadRequest"},
        {404, "NotFound"},
        {500, "InternalServerError"},
        {503, "ServiceUnavailable"},
        {302, "Found"},
        {299, "request error code : 299"},
        {999, "request error code : 999"},
    };
    for (const auto& c : cases) {
        const HttpRequestError e = KezRequestQueue::getResponseDataToStatusCode(c.status);
        EXPECT_EQ(e.reqStatusCode, c.status);
        EXPECT_EQ(e.msg, c.msg);
    }
    // A record made from a text always carries 200.
    EXPECT_EQ(KezRequestQueue::getResponseDataToStatusCode(std::string("x")).reqStatusCode, 200);
}

TEST_F(KezRequestQueueTest, CopiesTurnEmptyTextsIntoNone) {
    Kez::RequestInfo r(4, std::string(""), std::string("reply"), nullptr);
    EXPECT_TRUE(r.addRequestAddInfo("jqFuncName", "f"));
    EXPECT_FALSE(r.addRequestAddInfo("jqFuncName", "g")) << "a key is added once";
    const Kez::RequestInfo copy = Kez::RequestInfo::CopyOf(r);
    EXPECT_EQ(copy.id, 4);
    EXPECT_FALSE(copy.reqData.has_value());
    EXPECT_EQ(copy.resData, "reply");
    EXPECT_EQ(copy.getRequestAddInfo("jqFuncName"), "f");
    EXPECT_FALSE(Kez::RequestInfo().getRequestAddInfo("jqFuncName").has_value());
}

// What the transport saw becomes the request's record: a name not found is
// code 1, a refused connection code 2, a connection broken while the answer
// was awaited leaves no transport record (the request has no response).
TEST_F(KezRequestQueueTest, TransportFailuresKeepTheirNumbers) {
    using Services::FakeHttpClient;
    using Services::HttpError;
    struct Case {
        HttpError error;
        std::string message;
    } cases[] = {{HttpError::Resolve, "request fail code : 1, msg : no such host"},
                 {HttpError::Connect, "request fail code : 2, msg : no such host"},
                 {HttpError::Dropped, "request error : response == null"}};
    queue.setRequestTermTime(0.f);
    queue.initAsyncThread();
    for (const Case& c : cases) {
        client.Answer("https://service.invalid/", FakeHttpClient::Fail(c.error, "no such host"));
        bool done = false;
        const int id = queue.addRequest(std::string("x"),
                                        [&](int, const std::optional<std::string>&) { done = true; });
        // At most 500 rounds of 10 ms, so a lost callback fails the case after about five seconds
        // instead of hanging the run.
        for (int i = 0; i < 500 && !done; ++i) {
            queue.DeliverOne();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(done) << c.message;
        auto err = queue.getError(id);
        ASSERT_TRUE(err) << c.message;
        EXPECT_EQ(err->msg, c.message);
    }
    queue.stopAsyncThread();
}
