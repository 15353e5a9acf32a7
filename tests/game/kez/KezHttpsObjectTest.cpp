/*
 * Drives the plain POST object against a local fixture server and checks what the server received
 * and what the callbacks got. A test sets the URL, posts, and then pumps the world until enough
 * answers are in; an answer without text is a failure, whose message is looked up by the id that
 * post returned. The TLS test builds its own world, because it needs a server with a self-signed
 * certificate.
 */
#include "game/kez/KezHttpsObject.h"

#include <gtest/gtest.h>

#include "game/kez/JqHttpsObject.h"
#include "tests/game/kez/KezTestWorld.h"

using Kez::KezHttpsObject;
using KezTesting::KezTestWorld;
using Services::Testing::FixtureReply;
using Services::Testing::FixtureRequest;
using Services::Testing::TextReply;

namespace {

class KezHttpsObjectTest : public ::testing::Test {
protected:
    KezHttpsObject& Kho() {
        KezHttpsObject& k = KezHttpsObject::Instance();
        // A short term time keeps the tests quick. It is set on every access, so a test has to go
        // through Kho() before it posts.
        k.requestTermTime(0.01f);
        return k;
    }
    Kez::ResponseDelegate Collect() {
        return [this](int id, const std::optional<std::string>& d) { got.emplace_back(id, d); };
    }
    // Gives false when the answers do not come. Callers assert on it before indexing got, which
    // would otherwise be read past its end.
    bool WaitFor(size_t n) {
        return env.PumpUntil([&] { return got.size() >= n; });
    }
    KezTestWorld env;
    std::vector<std::pair<int, std::optional<std::string>>> got;
};

}  // namespace

TEST_F(KezHttpsObjectTest, SendsTheBodyAndReturnsTheReplyByteForByte) {
    const std::string body = "serviceName=x&data=ab+/c==&t=\xED\x95\x9C \xF0\x9F\x98\x80 %20";
    const std::string reply = "reply +/= \xC3\xA9\n\ttabs";
    // The handler compares the body on the server side as well, so bytes altered on the way out
    // come back as "mismatch" instead of the reply.
    env.server().Route("/plain", [&](const FixtureRequest& r) {
        return TextReply(200, r.body == body ? reply : "mismatch");
    });
    KezHttpsObject& k = Kho();
    k.requestUrl(env.Url("/plain"));
    EXPECT_EQ(k.post(body, Collect()), 1);
    ASSERT_TRUE(WaitFor(1));
    const auto received = env.server().Received();
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0];
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].second, reply);
}

TEST_F(KezHttpsObjectTest, ALaterUrlAppliesToRequestsBuiltAfterIt) {
    env.server().Route("/one", TextReply(200, "one"));
    env.server().Route("/two", TextReply(200, "two"));
    KezHttpsObject& k = Kho();
    k.requestUrl(env.Url("/one"));
    k.post("a", Collect());
    // The first answer must be in before the URL changes; otherwise it would be open which URL the
    // first request was built with.
    ASSERT_TRUE(WaitFor(1));
    k.requestUrl(env.Url("/two"));
    k.post("b", Collect());
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(got[0].second, "one");
    EXPECT_EQ(got[1].second, "two");
    EXPECT_EQ(env.server().HitCount("/two"), 1u);
}

TEST_F(KezHttpsObjectTest, IdsAreCountedApartFromTheEncryptedObject) {
    // This post takes id 1 in the other object, yet the two posts below still get 1 and 2. A null
    // callback is accepted.
    EXPECT_EQ(Kez::JqHttpsObject::Instance().post("f", "{}", nullptr), 1);
    KezHttpsObject& k = Kho();
    EXPECT_EQ(k.gameObject().name, "KezHttpsObject");
    EXPECT_EQ(k.post("x", nullptr), 1);
    EXPECT_EQ(k.post("y", nullptr), 2);
}

TEST_F(KezHttpsObjectTest, MissingUrlAndEmptyBodyDoNotStopTheWorker) {
    env.server().Route("/echo",
                       [](const FixtureRequest& r) { return TextReply(200, "[" + r.body + "]"); });
    KezHttpsObject& k = Kho();
    const int noUrl = k.post("lost", Collect());
    ASSERT_TRUE(WaitFor(1));
    EXPECT_FALSE(got[0].second.has_value());
    auto err = k.getError(noUrl);
    ASSERT_TRUE(err);
    // rfind with start position 0 is a prefix test, so the code and text after the prefix may
    // vary.
    EXPECT_EQ(err->msg.rfind("request fail code : ", 0), 0u) << err->msg;

    k.requestUrl(env.Url("/echo"));
    k.post("", Collect());
    k.post("after", Collect());
    ASSERT_TRUE(WaitFor(3));
    EXPECT_EQ(got[1].second, "[]");
    EXPECT_EQ(got[2].second, "[after]");
}

TEST_F(KezHttpsObjectTest, FailuresMatchTheEncryptedObject) {
    env.server().Route("/404", TextReply(404, ""));
    env.server().Route("/empty", TextReply(200, ""));
    KezHttpsObject& k = Kho();
    k.requestUrl(env.Url("/404"));
    const int a = k.post("x", Collect());
    ASSERT_TRUE(WaitFor(1));
    k.requestUrl(env.Url("/empty"));
    const int b = k.post("x", Collect());
    ASSERT_TRUE(WaitFor(2));
    EXPECT_FALSE(got[0].second);
    EXPECT_FALSE(got[1].second);
    EXPECT_EQ(k.getError(a)->msg, "NotFound");
    // Status 200 with an empty body counts as a failure too, with a message of its own.
    EXPECT_EQ(k.getError(b)->msg, "request error : response length <= 0");
}

TEST_F(KezHttpsObjectTest, DisposeLogsOnceAndReturnsAfterTheCurrentPass) {
    env.server().Route("/p", TextReply(200, "ok"));
    KezHttpsObject& k = Kho();
    k.requestUrl(env.Url("/p"));
    k.post("x", Collect());
    ASSERT_TRUE(WaitFor(1));
    k.Dispose();
    EXPECT_EQ(env.world().log.Count("stopAsyncThread() "), 1u);
    // Posting after Dispose is allowed but sends nothing: the hit count is still 1 after the extra
    // pumping.
    k.post("y", Collect());
    env.Pump(30, 0.02f);
    EXPECT_EQ(env.server().HitCount("/p"), 1u);
}

TEST(KezHttpsObjectTlsTest, AnUntrustedCertificateFailsBeforeAnyDataIsSent) {
    KezTestWorld env(KezTestWorld::Cert::SelfSigned);
    KezHttpsObject& k = KezHttpsObject::Instance();
    k.requestTermTime(0.01f);
    k.requestUrl(env.Url("/p"));
    bool called = false;
    const int id = k.post("x", [&](int, const std::optional<std::string>&) { called = true; });
    ASSERT_TRUE(env.PumpUntil([&] { return called; }));
    EXPECT_TRUE(env.server().Received().empty());
    EXPECT_EQ(k.getError(id)->msg.rfind("request fail code : 9, msg : ", 0), 0u);
}
