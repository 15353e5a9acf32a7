/*
 * Tests the encrypted request service from the form body on the wire to the callback in the game.
 * A post returns an id at once, a worker thread does the exchange, and the finished response waits
 * until the world's frames run; then one is delivered per pause, oldest first. Failures reach the
 * callback as an empty optional, and the reason is kept under the id until getError takes it.
 * Tests therefore post, pump the world until enough deliveries are in, and only then look at the
 * records. A local HTTPS server plays the service and decrypts what it receives.
 */
#include "game/kez/JqHttpsObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

#include "game/kez/KezDesktopPlugin.h"
#include "game/kez/KezSettings.h"
#include "game/kez/KezUtil.h"
#include "tests/game/kez/KezTestWorld.h"

using Kez::JqHttpsObject;
using KezTesting::KezTestWorld;
using Services::Testing::FixtureReply;
using Services::Testing::FixtureRequest;
using Services::Testing::TextReply;

namespace {

// What one callback received, with the game time at which it ran. resData is empty when the
// request failed and also when the reply decrypted to nothing.
struct Delivery {
    int id;
    std::optional<std::string> resData;
    double gameTime;
};

class JqHttpsObjectTest : public ::testing::Test {
protected:
    // Each test starts with the echo service on "/kez"; tests that need another answer replace the
    // route before they post.
    void SetUp() override { Echo(); }

    // The current world's instance with the pause between deliveries cut to 0.01 s, so that
    // pumping takes few frames. A test that wants a longer pause sets it after this call, since
    // each call shortens it again.
    JqHttpsObject& Jq() {
        JqHttpsObject& jq = JqHttpsObject::Instance();
        jq.requestTermTime(0.01f);
        return jq;
    }

    // The service answers every call with {"echo":<plain text it got>} encrypted.
    void Echo() {
        // The plain text is itself a JSON object and goes in without quotes, so {"a":1} comes back
        // as {"echo":{"a":1}}.
        env.server().Route("/kez", [](const FixtureRequest& req) {
            auto call = KezTesting::ReadServiceCall(req.body, KezTestWorld::Password);
            return TextReply(200, KezTesting::EncryptReply("{\"echo\":" + call.plain + "}",
                                                           KezTestWorld::Password));
        });
    }

    // Records each delivery in the fixture's list, in the order of the calls.
    Kez::ResponseDelegate Collect() {
        return [this](int id, const std::optional<std::string>& data) {
            deliveries.push_back({id, data, env.world().time.time});
        };
    }

    // Counts all deliveries since the test began, not just new ones. Tests with several posts pass
    // a growing number.
    bool WaitForDeliveries(size_t n) {
        return env.PumpUntil([&] { return deliveries.size() >= n; });
    }

    // Decrypts every request the server has received so far, in the order of arrival.
    std::vector<KezTesting::ServiceCall> Calls() {
        std::vector<KezTesting::ServiceCall> out;
        for (const auto& r : env.server().Received())
            out.push_back(KezTesting::ReadServiceCall(r.body, KezTestWorld::Password));
        return out;
    }

    KezTestWorld env;
    std::vector<Delivery> deliveries;
};

// Removes the zero bytes that fill up the last cipher block. Zeros at the end of the real text
// would go too, which the JSON texts here don't have.
std::string Unpadded(std::string s) {
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

}  // namespace

TEST_F(JqHttpsObjectTest, PostsTheFormBodyAndDeliversDecryptedRepliesInOrder) {
    JqHttpsObject& jq = Jq();
    // Ids count up from 1 in each world, and each test has a world of its own.
    EXPECT_EQ(jq.post("first", "{\"a\":1}", Collect()), 1);
    EXPECT_EQ(jq.post("second", "{\"b\":\"two\"}", Collect()), 2);
    EXPECT_EQ(jq.post("third", "{}", Collect()), 3);
    ASSERT_TRUE(WaitForDeliveries(3));

    const auto received = env.server().Received();
    ASSERT_EQ(received.size(), 3u);
    // The base64 text stands in the body as it is: the pattern takes + and / but no percent
    // escapes.
    const std::regex form(
        "serviceName=kezTest&function=(first|second|third)&data=[A-Za-z0-9+/]+=*&length=[0-9]+");
    for (const auto& r : received) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/kez");
        EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(r.Header("Content-Length"), std::to_string(r.body.size()));
        EXPECT_TRUE(std::regex_match(r.body, form)) << r.body;
    }
    // Each body carries only its own function and data.
    const auto calls = Calls();
    EXPECT_EQ(calls[0].function, "first");
    EXPECT_EQ(calls[0].plain, "{\"a\":1}");
    // Length of {"a":1} before padding and encryption.
    EXPECT_EQ(calls[0].lengthField, 7u);
    EXPECT_EQ(calls[1].function, "second");
    EXPECT_EQ(calls[1].plain, "{\"b\":\"two\"}");
    EXPECT_EQ(calls[2].function, "third");
    EXPECT_EQ(calls[2].plain, "{}");
    EXPECT_EQ(calls[2].lengthField, 2u);

    ASSERT_EQ(deliveries.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(deliveries[i].id, i + 1);
    ASSERT_TRUE(deliveries[0].resData);
    // The cipher's zero padding reaches the caller unchanged.
    EXPECT_EQ(deliveries[0].resData->size() % 32, 0u);
    // The reply text has 16 characters, so at least 16 zero bytes follow it to reach a multiple of
    // 32.
    EXPECT_EQ(Unpadded(*deliveries[0].resData), "{\"echo\":{\"a\":1}}");
    EXPECT_EQ(Unpadded(*deliveries[1].resData), "{\"echo\":{\"b\":\"two\"}}");
    EXPECT_TRUE(env.world().log.Contains("addRequest() id : 3"));
}

TEST_F(JqHttpsObjectTest, PlatformMemberForms) {
    // Each case sets the two switches and the plugin's key, then gives the text passed to post and
    // the text the service must read. A non-empty test key wins even while apply is off; an empty
    // one counts as not set.
    struct Case {
        const char* name;
        bool apply;
        std::optional<std::string> testKey;
        std::string pluginKey;
        std::string data;
        std::string sent;
    } cases[] = {
        {"off", false, std::nullopt, "K", "{\"a\":1}", "{\"a\":1}"},
        {"empty object gets no comma", true, std::nullopt, "K", "{}",
         "{\"platform\":{\"index\":13,\"hashKey\":\"K\",\"version\":\"1.2.3\"}}"},
        {"member goes first", true, std::nullopt, "K", "{\"a\":1,\"b\":[2]}",
         "{\"platform\":{\"index\":13,\"hashKey\":\"K\",\"version\":\"1.2.3\"},\"a\":1,\"b\":[2]}"},
        {"key cut at its line feed", true, std::nullopt, "KEY\nmore", "{}",
         "{\"platform\":{\"index\":13,\"hashKey\":\"KEY\",\"version\":\"1.2.3\"}}"},
        {"test form while apply is off", false, std::string("0123456789abcde"), "K", "{\"a\":1}",
         "{\"platform\":{\"index\":13,\"testMode\":\"0123456789abcde\",\"version\":\"1.2.3\"},"
         "\"a\":1}"},
        {"empty test text is the normal form", true, std::string(""), "K", "{}",
         "{\"platform\":{\"index\":13,\"hashKey\":\"K\",\"version\":\"1.2.3\"}}"},
    };
    auto plugin = std::make_shared<Kez::KezDesktopPlugin>();
    Kez::KezSettings::Of(env.world()).plugin = plugin;
    JqHttpsObject& jq = Jq();
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed between posts on the same plugin object, so this also checks that the key is
        // read anew for each request.
        plugin->hashKey = c.pluginKey;
        jq.setCheckApply(c.apply);
        jq.setTestCheckKey(c.testKey);
        jq.post("f", c.data, Collect());
        // Waiting here keeps the next case's settings from reaching a request that is still under
        // way.
        ASSERT_TRUE(WaitForDeliveries(++n));
        const auto calls = Calls();
        ASSERT_EQ(calls.size(), n);
        EXPECT_EQ(calls.back().plain, c.sent);
        // The length covers the added platform member too. These texts are pure ASCII, so bytes
        // and code units agree.
        EXPECT_EQ(calls.back().lengthField, c.sent.size());
    }
}

TEST_F(JqHttpsObjectTest, LengthCountsUtf16CodeUnitsOfTheExtendedText) {
    auto plugin = std::make_shared<Kez::KezDesktopPlugin>("K");
    Kez::KezSettings::Of(env.world()).plugin = plugin;
    JqHttpsObject& jq = Jq();
    // e acute: 2 UTF-8 bytes, 1 unit; an emoji: 4 bytes, 2 units.
    const std::string data = "{\"t\":\"\xC3\xA9\xF0\x9F\x98\x80\"}";
    jq.post("f", data, Collect());
    ASSERT_TRUE(WaitForDeliveries(1));
    // Six units up to the opening quote of the value, 1 for the accented letter, 2 for the emoji
    // and 2 for the closing quote and brace make 11; in UTF-8 it would be 14 bytes.
    EXPECT_EQ(Calls()[0].lengthField, 11u);

    jq.setCheckApply(true);
    jq.post("f", data, Collect());
    ASSERT_TRUE(WaitForDeliveries(2));
    const std::string member =
        "\"platform\":{\"index\":13,\"hashKey\":\"K\",\"version\":\"1.2.3\"},";
    // The member is ASCII, so its byte count can be added as it stands.
    EXPECT_EQ(Calls()[1].lengthField, 11u + member.size());
}

TEST_F(JqHttpsObjectTest, FailedRepliesCallBackWithNoneAndLeaveOneErrorRecord) {
    const std::string emptyText = KezTesting::EncryptReply("", KezTestWorld::Password);
    // The message is the status name for 404, 500 and 503, but a text with the number for 299,
    // which is no success although it lies in the 200 range. The last three come with status 200
    // and fail on their content.
    struct Case {
        const char* path;
        FixtureReply reply;
        int status;
        std::string msg;
    } cases[] = {
        {"/404", TextReply(404, "gone"), 404, "NotFound"},
        {"/500", TextReply(500, ""), 500, "InternalServerError"},
        {"/503", TextReply(503, ""), 503, "ServiceUnavailable"},
        {"/299", TextReply(299, "odd"), 299, "request error code : 299"},
        {"/empty", TextReply(200, ""), 200, "request error : response length <= 0"},
        {"/garbage", TextReply(200, "not an envelope"), 200,
         "request error : response decrypt fail"},
        {"/wrongkey", TextReply(200, KezTesting::EncryptReply("{}", "other password")), 200,
         "request error : response decrypt fail"},
    };
    JqHttpsObject& jq = Jq();
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        env.server().Route(c.path, c.reply);
        // The address belongs to the instance, not to the single post, so it is set anew before
        // each request.
        jq.setKolbiService(env.Url(c.path), "kezTest", KezTestWorld::Password);
        const int id = jq.post("f", "{}", Collect());
        ASSERT_TRUE(WaitForDeliveries(++n));
        EXPECT_EQ(deliveries.back().id, id);
        EXPECT_FALSE(deliveries.back().resData.has_value());
        auto err = jq.getError(id);
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->reqStatusCode, c.status);
        EXPECT_EQ(err->msg, c.msg);
        // Taking a record removes it, so a second read finds nothing.
        EXPECT_FALSE(jq.getError(id).has_value()) << "taken once";
    }
    // The body that is no envelope at all fails before the hmac is compared, so it leaves no such
    // line.
    EXPECT_EQ(env.world().log.Count("hmac error - indata : "), 1u) << "only the wrong-key reply";
}

TEST_F(JqHttpsObjectTest, AReplyThatDecryptsToNothingArrivesAsNoneWithoutErrorRecord) {
    env.server().Route("/kez",
                       TextReply(200, KezTesting::EncryptReply("", KezTestWorld::Password)));
    JqHttpsObject& jq = Jq();
    const int id = jq.post("f", "{}", Collect());
    ASSERT_TRUE(WaitForDeliveries(1));
    // A caller can't tell this from a failure by the data alone; only the absent error record
    // shows that the exchange succeeded.
    EXPECT_FALSE(deliveries[0].resData.has_value());
    EXPECT_FALSE(jq.getError(id).has_value());
}

TEST_F(JqHttpsObjectTest, TransportFailuresBecomeErrorRecords) {
    JqHttpsObject& jq = Jq();

    // Nobody listens on the port of a stopped server.
    Services::Testing::FixtureServer closed;
    // Started only to obtain a free port; after the stop nothing answers on it.
    ASSERT_TRUE(closed.Start());
    const std::string closedUrl = "https://127.0.0.1:" + std::to_string(closed.Port()) + "/kez";
    closed.Stop();
    jq.setKolbiService(closedUrl, "kezTest", KezTestWorld::Password);
    int id = jq.post("f", "{}", Collect());
    ASSERT_TRUE(WaitForDeliveries(1));
    auto err = jq.getError(id);
    ASSERT_TRUE(err);
    // The record keeps 200 even though no answer came, so a transport failure shows in the message
    // and not in the status.
    EXPECT_EQ(err->reqStatusCode, 200);
    // Only the start of the message is checked, since the text after the code varies with the
    // cause and the library.
    EXPECT_EQ(err->msg.rfind("request fail code : 2, msg : ", 0), 0u) << err->msg;

    // An answer that never comes within the time-out.
    FixtureReply slow = TextReply(200, "late");
    slow.delayMs = 5000;
    env.server().Route("/slow", slow);
    jq.setKolbiService(env.Url("/slow"), "kezTest", KezTestWorld::Password);
    // 300 ms against a reply held back for 5000 ms.
    jq.TIME_OUT(300);
    id = jq.post("f", "{}", Collect());
    ASSERT_TRUE(WaitForDeliveries(2));
    err = jq.getError(id);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->reqStatusCode, 200);
    // A time-out has its own message without a fail code, again under status 200.
    EXPECT_EQ(err->msg, "request error : response == null");

    // Plain HTTP is never used for the service.
    jq.setKolbiService("http://127.0.0.1:1/kez", "kezTest", KezTestWorld::Password);
    id = jq.post("f", "{}", Collect());
    ASSERT_TRUE(WaitForDeliveries(3));
    err = jq.getError(id);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->msg.rfind("request fail code : 16, msg : ", 0), 0u) << err->msg;

    // One line for each of the three failures above, the time-out included.
    EXPECT_EQ(env.world().log.Count("Exception : "), 3u);
    EXPECT_FALSE(env.world().log.Contains(KezTestWorld::Password))
        << "the password is never logged";
}

TEST_F(JqHttpsObjectTest, RequestWithoutCallbackIsNotCalledButLeavesItsRecord) {
    env.server().Route("/kez", TextReply(404, ""));
    JqHttpsObject& jq = Jq();
    // Posted first, so it is finished and its record written by the time the watched request's
    // callback has run.
    const int silent = jq.post("f", "{}", nullptr);
    const int watched = jq.post("f", "{}", Collect());
    ASSERT_TRUE(WaitForDeliveries(1));
    EXPECT_EQ(deliveries[0].id, watched);
    EXPECT_EQ(jq.getError(silent)->msg, "NotFound");
}

TEST_F(JqHttpsObjectTest, FinishedResponsesAreDeliveredOnePerPauseOldestFirst) {
    JqHttpsObject& jq = Jq();
    // Replaces the short pause set by Jq(), so that the gaps between deliveries are wide enough to
    // measure.
    jq.requestTermTime(0.05f);
    env.Pump(70);  // past the first pause, which began at 1 s
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(jq.post("f", "{}", Collect()));
    // Let all three finish before the main thread runs a single frame.
    ASSERT_TRUE(KezTestWorld::WaitUntil([&] { return jq.hasResponseInfoWithId(ids[2]); }));
    // Waiting for the last id is enough, because the requests are worked off in order.
    ASSERT_TRUE(jq.hasResponseInfoWithId(ids[0]));
    // 0.6 s of game time, room for twelve pauses where three deliveries are due.
    env.Pump(60, 0.01f);
    ASSERT_EQ(deliveries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(deliveries[i].id, ids[i]);
    // One per pause of game time: never two in the same pause.
    EXPECT_GE(deliveries[1].gameTime - deliveries[0].gameTime, 0.05 - 1e-6);
    EXPECT_GE(deliveries[2].gameTime - deliveries[1].gameTime, 0.05 - 1e-6);
}

TEST_F(JqHttpsObjectTest, ACallbackMayPostAndReadErrors) {
    env.server().Route("/kez", TextReply(404, ""));
    JqHttpsObject& jq = Jq();
    std::vector<std::string> seen;
    // The callback calls back into the same object, which would hang if callbacks ran while a lock
    // that getError or post needs was held.
    jq.post("f", "{}", [&](int id, const std::optional<std::string>&) {
        seen.push_back(jq.getError(id)->msg);
        jq.post("g", "{}", [&](int id2, const std::optional<std::string>&) {
            seen.push_back("second " + std::to_string(id2));
        });
    });
    ASSERT_TRUE(env.PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0], "NotFound");
    // The nested post takes the next id, 2, and its callback runs in a later delivery.
    EXPECT_EQ(seen[1], "second 2");
}

TEST_F(JqHttpsObjectTest, DisposeEndsTheWorkerAndLeavesQueuedRequestsQueued) {
    JqHttpsObject& jq = Jq();
    jq.post("f", "{}", Collect());
    // The first response has to be finished before Dispose, or the worker might end before sending
    // it.
    ASSERT_TRUE(KezTestWorld::WaitUntil([&] { return jq.hasResponseInfoWithId(1); }));
    jq.Dispose();
    // Still accepted after Dispose, but no worker is left to take it from the queue.
    jq.post("g", "{}", Collect());
    // The finished request is still delivered; the later one is never sent.
    ASSERT_TRUE(WaitForDeliveries(1));
    // Gives a second delivery time to show up before the counts are taken.
    env.Pump(30, 0.02f);
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(env.server().Received().size(), 1u);
}

TEST_F(JqHttpsObjectTest, EndingTheWorldDoesNotWaitForARequestInFlight) {
    // Shared with the handler: the server may still run it (for a cancelled
    // request's retry, say) after this test's body has ended.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        // Both flags are read and written under m. The handler sets entered when the request
        // reaches it, and the watchdog sets release.
        bool release = false, entered = false;
    };
    auto gate = std::make_shared<Gate>();
    env.server().Route("/kez", [gate](const FixtureRequest&) {
        std::unique_lock lock(gate->m);
        gate->entered = true;
        gate->cv.notify_all();
        gate->cv.wait(lock, [&] { return gate->release; });
        return TextReply(200, "late");
    });
    bool called = false;
    Jq().post("f", "{}", [&](int, const std::optional<std::string>&) { called = true; });
    {
        // Goes on only once the server is inside the handler, so the request is truly in flight
        // when the world ends.
        std::unique_lock lock(gate->m);
        ASSERT_TRUE(
            gate->cv.wait_for(lock, std::chrono::seconds(20), [&] { return gate->entered; }));
    }
    // A watchdog frees the handler if the World waits for it; the order of the
    // two events tells whether it did.
    std::atomic<bool> worldEnded{false}, releasedFirst{false};
    std::thread watchdog([&] {
        std::unique_lock lock(gate->m);
        // Wakes as soon as the world has ended, or after 20 s if ending it hangs on the request.
        gate->cv.wait_for(lock, std::chrono::seconds(20), [&] { return worldEnded.load(); });
        // True only if the time ran out, meaning that the world couldn't end before the handler
        // was let go.
        releasedFirst = !worldEnded;
        gate->release = true;
        gate->cv.notify_all();
    });
    // The response can't have arrived yet, because the handler is still held at the gate.
    env.EndWorld();
    {
        // The flag is atomic, but it is set under the lock all the same. Otherwise the change and
        // the notification could fall between the watchdog's check and its sleep, and it would
        // sleep through the full 20 s.
        std::lock_guard lock(gate->m);
        worldEnded = true;
    }
    gate->cv.notify_all();
    watchdog.join();
    EXPECT_FALSE(releasedFirst);
    // A request cut off by the end of the world gets no callback, not even one without data.
    EXPECT_FALSE(called);
}

TEST_F(JqHttpsObjectTest, InstanceIsOnePerWorldOnASurvivingObject) {
    JqHttpsObject& a = JqHttpsObject::Instance();
    EXPECT_EQ(&a, &JqHttpsObject::Instance());
    EXPECT_EQ(a.gameObject().name, "JqHttpsObject");
    // The object sits in the persistent scene, so a scene change doesn't take queued requests and
    // error records with it.
    EXPECT_EQ(a.gameObject().scene(), &env.world().persistentScene());
    EXPECT_EQ(a.post("f", "{}", nullptr), 1);
}

// A certificate the device does not trust, or one for another host, stops the
// exchange in the hand-shake: the service never sees a request.
class JqHttpsObjectTlsTest : public ::testing::TestWithParam<KezTestWorld::Cert> {};

TEST_P(JqHttpsObjectTlsTest, FailsBeforeAnyDataIsSent) {
    // Builds its own world instead of using the fixture above, because the certificate has to be
    // chosen when the server is created.
    KezTestWorld env(GetParam());
    env.server().Route("/kez", TextReply(200, "should not be reached"));
    JqHttpsObject& jq = JqHttpsObject::Instance();
    jq.requestTermTime(0.01f);
    // Filled by the callback, so it shows both that the callback ran and which id it was given.
    std::optional<int> calledId;
    const int id = jq.post("f", "{\"secret\":1}", [&](int i, const std::optional<std::string>& d) {
        calledId = i;
        EXPECT_FALSE(d.has_value());
    });
    ASSERT_TRUE(env.PumpUntil([&] { return calledId.has_value(); }));
    EXPECT_EQ(*calledId, id);
    // An empty list means that not even the encrypted form body went out.
    EXPECT_TRUE(env.server().Received().empty());
    auto err = jq.getError(id);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->msg.rfind("request fail code : 9, msg : ", 0), 0u) << err->msg;
}

INSTANTIATE_TEST_SUITE_P(Certificates, JqHttpsObjectTlsTest,
                         ::testing::Values(KezTestWorld::Cert::SelfSigned,
                                           KezTestWorld::Cert::OtherHost));

namespace {

// The values sent in the exchange. Fields hands each member to a visitor under its JSON name, so
// one list serves any visitor that walks the struct.
struct CryptTestRequest {
    std::string testStr;
    int testInt = 0;
    double testDouble = 0;
    template <class V>
    void Fields(V& v) {
        v("testStr", testStr);
        v("testInt", testInt);
        v("testDouble", testDouble);
    }
};

// The reply: a flag, and the echoed request values as a nested object under "detail".
struct CryptTestResponse {
    bool success = false;
    CryptTestRequest detail;
    template <class V>
    void Fields(V& v) {
        v("success", success);
        v("detail", detail);
    }
};

}  // namespace

// The "cryptTest" exchange of the samples, with a service that reads the
// request the way the in-house service does and echoes the three values.
TEST_F(JqHttpsObjectTest, CryptTestEndToEnd) {
    const std::string testKey = "0123456789abcde";
    std::string seenPlain;
    size_t seenLength = 0;
    // The handler writes the two seen values before it replies, and the test reads them only after
    // the response has arrived.
    env.server().Route("/service", [&](const FixtureRequest& req) {
        auto call = KezTesting::ReadServiceCall(req.body, KezTestWorld::Password);
        seenPlain = call.plain;
        seenLength = call.lengthField;
        auto request = Engine::JsonValue::Parse(call.plain);
        // A wrong name or unreadable JSON gets a 400, which reaches the callback without data and
        // fails the check there.
        if (call.serviceName != "kezTest" || call.function != "cryptTest" || !request)
            return TextReply(400, "");
        Engine::JsonValue detail = Engine::JsonValue::MakeObject();
        for (const char* k : {"testStr", "testInt", "testDouble"}) detail.Set(k, request->Get(k));
        Engine::JsonValue reply = Engine::JsonValue::MakeObject();
        // True only if the platform member arrived with the test key, so success also proves that
        // the member was added.
        reply.Set("success", request->Get("platform").Get("testMode").AsString() == testKey);
        reply.Set("detail", detail);
        return TextReply(200, KezTesting::EncryptReply(reply.Dump(), KezTestWorld::Password));
    });

    JqHttpsObject& jq = Jq();
    jq.setCheckApply(true);
    // With both switches on, the platform member carries testMode and no hashKey.
    jq.setTestCheckKey(testKey);
    jq.setKolbiService(env.Url("/service"), "kezTest", KezTestWorld::Password);

    Engine::JsonValue data = Engine::JsonValue::MakeObject();
    data.Set("testStr", "Test");
    data.Set("testInt", 1234);
    data.Set("testDouble", 1234.1234);
    // Contrary to its name, this turns a JSON value into text; jsonObjToJsonStr further down reads
    // text into a struct. Members keep the order in which they were set.
    const std::string reqData = *Kez::KezUtil::instance().jsonStrToJsonObj(&data);
    EXPECT_EQ(reqData, "{\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}");

    std::optional<CryptTestResponse> response;
    const int id = jq.post("cryptTest", reqData, [&](int, const std::optional<std::string>& res) {
        // A failed ASSERT leaves only the callback. The response then stays empty, and the wait
        // below fails the test.
        ASSERT_TRUE(res.has_value());
        // The text goes in with its zero padding, so the reader has to accept zero bytes after the
        // closing brace.
        response = Kez::KezUtil::instance().jsonObjToJsonStr<CryptTestResponse>(*res);
    });
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(env.PumpUntil([&] { return response.has_value(); }));

    const std::string expectedPlain =
        "{\"platform\":{\"index\":13,\"testMode\":\"0123456789abcde\",\"version\":\"1.2.3\"},"
        "\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}";
    EXPECT_EQ(seenPlain, expectedPlain);
    // All ASCII, so the byte size equals the length in UTF-16 units.
    EXPECT_EQ(seenLength, expectedPlain.size());
    EXPECT_TRUE(response->success);
    EXPECT_EQ(response->detail.testStr, "Test");
    EXPECT_EQ(response->detail.testInt, 1234);
    EXPECT_EQ(response->detail.testDouble, 1234.1234);
    EXPECT_FALSE(jq.getError(id).has_value());
}
