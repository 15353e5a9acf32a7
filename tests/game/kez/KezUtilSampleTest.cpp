/*
 * Runs the sample against an HTTPS fixture that decrypts each request and answers in the way the
 * test has chosen. The sample has two request paths: one through JqHttpsObject, which puts a
 * platform block into the body, and a plain one through KezHttpsObject, which does not. Each path
 * remembers the id it waits for, shows a popup for that id alone and then goes back to -1. The
 * tests step the world until the popup appears, then check its text, the log and the body the
 * server received.
 */
#include "game/kez/KezUtilSample.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/json/JsonValue.h"
#include "game/kez/JqHttpsObject.h"
#include "game/kez/KezHttpsObject.h"
#include "game/kez/KezSettings.h"
#include "tests/game/kez/KezPopupProbe.h"
#include "tests/game/kez/KezTestWorld.h"

using KezTesting::KezTestWorld;
using Services::Testing::FixtureRequest;
using Services::Testing::TextReply;

namespace {

constexpr const char* TestKey = "0123456789abcde";

// Opens the sample's second path and the ids it waits for.
class ProbeSample : public KezUtilSample {
public:
    using KezUtilSample::KezHttpsObjectRequestPost;
    using KezUtilSample::requestKolbiCryptTest;
    int jqRequestId() const { return _jqRequestId; }
    int kezRequestId() const { return _kezRequestId; }
};

// How the fixture's in-house service answers.
enum class Service { Echo, Fails, NotJson, NotAnEnvelope, Status404, Status500 };

class KezUtilSampleTest : public ::testing::Test {
protected:
    KezUtilSampleTest() : probe(env.world()) {
        Kez::KezSettings::Of(env.world()).testCheckKey = TestKey;
        env.server().Route("/kez", [this](const FixtureRequest& req) { return Answer(req); });
        // Short pauses so the test does not wait a second per request.
        Kez::JqHttpsObject::Instance().requestTermTime(0.01f);
        Kez::KezHttpsObject::Instance().requestTermTime(0.01f);
    }

    // "cryptTest": success with the request's three values repeated in detail.
    Services::Testing::FixtureReply Answer(const FixtureRequest& req) {
        const auto call = KezTesting::ReadServiceCall(req.body, KezTestWorld::Password);
        const auto request = Engine::JsonValue::Parse(call.plain).value_or(Engine::JsonValue());
        Engine::JsonValue detail = Engine::JsonValue::MakeObject();
        // Only members found in the request are copied, so {"testStr":"x"} comes back with testStr
        // alone.
        for (const char* k : {"testStr", "testInt", "testDouble"})
            if (const Engine::JsonValue* v = request.Find(k)) detail.Set(k, *v);
        Engine::JsonValue reply = Engine::JsonValue::MakeObject();
        // Fails differs from Echo only in this flag: it is still a properly encrypted reply with
        // status 200.
        reply.Set("success", service.load() != Service::Fails);
        reply.Set("detail", detail);
        switch (service.load()) {
            case Service::Echo:
            case Service::Fails:
                return TextReply(200,
                                 KezTesting::EncryptReply(reply.Dump(), KezTestWorld::Password));
            // This reply decrypts but is not JSON, while the next one cannot even be decrypted, so
            // the two stop at different stages of reading.
            case Service::NotJson:
                return TextReply(200, KezTesting::EncryptReply("<html>", KezTestWorld::Password));
            case Service::NotAnEnvelope:
                return TextReply(200, "not an envelope");
            case Service::Status404:
                return TextReply(404, "");
            case Service::Status500:
                return TextReply(500, "");
        }
        return TextReply(500, "");
    }

    ProbeSample* AddSample() {
        return env.world().CreateGameObject("Sample")->AddComponent<ProbeSample>();
    }
    bool WaitForPopup() {
        return env.PumpUntil([&] { return !probe.Popups().empty(); });
    }
    // Taps the yes button of the only open popup and lets it go.
    void CloseOnlyPopup() {
        // A failed ASSERT leaves only this helper, not the test that called it. The frame stepped
        // after the tap lets the popup disappear before the last check.
        ASSERT_EQ(probe.Popups().size(), 1u);
        ASSERT_TRUE(probe.TapYes(probe.Popups()[0]));
        env.Pump(1);
        EXPECT_TRUE(probe.Popups().empty());
    }
    // Starts a sample and answers its two opening popups "close" and "no".
    ProbeSample* SampleWithoutItsOwnRequest() {
        // Answering no leaves the id counter untouched, so the first request a test makes itself
        // gets id 1. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value; at(0) throws if no popup is open.
        ProbeSample* sample = AddSample();
        env.Pump(1);
        EXPECT_TRUE(probe.TapYes(probe.Popups().at(0)));
        env.Pump(1);
        EXPECT_TRUE(probe.TapNo(probe.Popups().at(0)));
        env.Pump(1);
        EXPECT_TRUE(probe.Popups().empty());
        return sample;
    }
    Engine::Log& log() { return env.world().log; }

    // Declared before the probe, which is built from this world.
    KezTestWorld env;
    KezTesting::KezPopupProbe probe;
    // The route handler reads this while the test changes it between requests; being atomic, it
    // can be shared with whichever thread serves the request.
    std::atomic<Service> service{Service::Echo};
};

}  // namespace

TEST_F(KezUtilSampleTest, CryptTestEndToEnd) {
    ProbeSample* sample = AddSample();
    // Awake is logged while the component is being added, Start not before the first stepped
    // frame, which also brings up the first popup.
    EXPECT_TRUE(log().Contains("Awake"));
    env.Pump(1);
    EXPECT_TRUE(log().Contains("Start"));
    EXPECT_EQ(probe.ShownTexts(), std::vector<std::string>{"<b>Sample</b>\nStart sample"});

    ASSERT_TRUE(probe.TapYes(probe.Popups()[0]));
    EXPECT_TRUE(log().Contains("Noti Popup close"));
    env.Pump(1);
    EXPECT_EQ(probe.ShownTexts(),
              std::vector<std::string>{"<b>Sample</b>\nKolbi Request crypt test"});
    ASSERT_TRUE(probe.TapYes(probe.Popups()[0]));
    // The tap itself makes the request, so the id is already set before another frame is stepped.
    EXPECT_EQ(sample->jqRequestId(), 1);
    env.Pump(1);
    // With the screen empty here, the popup awaited next can only be the result and not the
    // question just answered.
    EXPECT_TRUE(probe.Popups().empty());

    ASSERT_TRUE(WaitForPopup());
    // The body the service received, field by field.
    const auto received = env.server().Received();
    ASSERT_EQ(received.size(), 1u);
    const auto fields = KezTesting::FormFields(received[0].body);
    // The four are serviceName, function, length and data.
    EXPECT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.at("serviceName"), "kezTest");
    EXPECT_EQ(fields.at("function"), "cryptTest");
    const auto call = KezTesting::ReadServiceCall(received[0].body, KezTestWorld::Password);
    ASSERT_TRUE(call.decrypted);
    // Comparing the exact text also fixes the member order: the platform block first, then the
    // three values. testMode carries the testCheckKey set by the fixture, and version comes from
    // the world's settings.
    const std::string plain =
        "{\"platform\":{\"index\":13,\"testMode\":\"0123456789abcde\",\"version\":\"1.2.3\"},"
        "\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}";
    EXPECT_EQ(call.plain, plain);
    // The length is that of the plain text, not of the encrypted data. This text is all ASCII, so
    // bytes and UTF-16 units agree; the plain path test tells them apart.
    EXPECT_EQ(call.lengthField, plain.size());

    const std::string text = "testStr(JqHttpsObject):Test\ntestInt:1234\ntestDouble:1234.1234";
    EXPECT_EQ(probe.ShownTexts(),
              std::vector<std::string>{"<b>응답성공(JqHttpsObject)</b>\n" + text});
    EXPECT_TRUE(log().Contains("KezUtilSample.JqResult() id : 1"));
    EXPECT_TRUE(log().Contains("KezUtilSample.JqResult() response success\n" + text));
    EXPECT_EQ(sample->jqRequestId(), -1);
    CloseOnlyPopup();
    EXPECT_TRUE(log().Contains("success popup close"));

    // The password never reaches the log.
    for (const auto& line : log().Captured())
        EXPECT_EQ(line.message.find(KezTestWorld::Password), std::string::npos) << line.message;
}

TEST_F(KezUtilSampleTest, NoAtTheQuestionSendsNothing) {
    AddSample();
    env.Pump(1);
    ASSERT_TRUE(probe.TapYes(probe.Popups()[0]));
    env.Pump(1);
    ASSERT_TRUE(probe.TapNo(probe.Popups()[0]));
    EXPECT_TRUE(log().Contains("Select Popup push cancel button"));
    env.Pump(1);
    EXPECT_TRUE(probe.Popups().empty());
    // The log has no line for an added request, so nothing was even queued.
    EXPECT_FALSE(log().Contains("addRequest() id"));
}

TEST_F(KezUtilSampleTest, FailuresEndOnTheFailPopupOfTheirPath) {
    // "fail 1" goes with a recorded request error, "fail 2" with a readable reply whose success is
    // false, and "unreadable" with text that cannot be parsed. The same undecryptable reply ends
    // as "fail 1" on the Jq path but as "unreadable" on the plain one.
    struct Case {
        const char* name;
        bool plainPath;
        Service service;
        std::string shown;
        std::string logged;
    } cases[] = {
        {"jq 404", false, Service::Status404, "<b>응답실패(JqHttpsObject)</b>\nNotFound",
         "KezUtilSample.JqResult() response fail 1"},
        {"jq success false", false, Service::Fails,
         "<b>응답실패(JqHttpsObject)</b>\nsuccess : False",
         "KezUtilSample.JqResult() response fail 2"},
        {"jq not json", false, Service::NotJson,
         "<b>응답실패(JqHttpsObject)</b>\nresponse could not be read",
         "KezUtilSample.JqResult() response unreadable"},
        {"jq envelope rejected", false, Service::NotAnEnvelope,
         "<b>응답실패(JqHttpsObject)</b>\nrequest error : response decrypt fail",
         "KezUtilSample.JqResult() response fail 1"},
        {"plain 500", true, Service::Status500,
         "<b>응답실패(KezHttpsObject)</b>\nInternalServerError",
         "KezUtilSample.Result() response fail 1"},
        {"plain success false", true, Service::Fails,
         "<b>응답실패(KezHttpsObject)</b>\nsuccess : False",
         "KezUtilSample.Result() response fail 2"},
        {"plain envelope rejected", true, Service::NotAnEnvelope,
         "<b>응답실패(KezHttpsObject)</b>\nresponse could not be read",
         "KezUtilSample.Result() response unreadable"},
    };
    // One sample serves all the cases, so each has to end with no id awaited and no popup open
    // before the next begins.
    ProbeSample* sample = SampleWithoutItsOwnRequest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the request is made, because the handler reads it when the request arrives.
        service = c.service;
        // Two cases expect the same "JqResult() response fail 1" line, so one left over from the
        // first would satisfy the second.
        log().ClearCaptured();
        if (c.plainPath)
            sample->KezHttpsObjectRequestPost("cryptTest", "{\"testStr\":\"x\"}");
        else
            sample->requestKolbiCryptTest();
        ASSERT_TRUE(WaitForPopup());
        EXPECT_EQ(probe.ShownTexts(), std::vector<std::string>{c.shown});
        EXPECT_TRUE(log().Contains(c.logged));
        EXPECT_EQ(c.plainPath ? sample->kezRequestId() : sample->jqRequestId(), -1);
        CloseOnlyPopup();
        EXPECT_TRUE(log().Contains("fail popup close"));
    }
}

TEST_F(KezUtilSampleTest, OnlyTheAwaitedIdIsShownAndAfterItNoneIsAwaited) {
    ProbeSample* sample = SampleWithoutItsOwnRequest();
    const std::string success =
        "{\"success\":true,\"detail\":{\"testStr\":\"a\",\"testInt\":1,\"testDouble\":0.5}}";
    sample->requestKolbiCryptTest();
    ASSERT_EQ(sample->jqRequestId(), 1);
    // A result for id 77 is logged and then dropped: the sample goes on waiting for 1, and the
    // real reply still brings up its popup.
    sample->JqResult(77, success);
    EXPECT_TRUE(log().Contains("KezUtilSample.JqResult() id : 77"));
    EXPECT_EQ(sample->jqRequestId(), 1);
    EXPECT_TRUE(probe.Popups().empty());

    ASSERT_TRUE(WaitForPopup());
    EXPECT_EQ(sample->jqRequestId(), -1);
    CloseOnlyPopup();
    // A late repeat of the same id finds nobody waiting.
    sample->JqResult(1, success);
    // One line comes from the real reply and one from the direct call above. The id is logged even
    // when the result is then ignored, so the count shows that the repeat did arrive.
    EXPECT_EQ(log().Count("KezUtilSample.JqResult() id : 1"), 2u);
    // Gives a popup opened by mistake a frame in which to show up.
    env.Pump(1);
    EXPECT_TRUE(probe.Popups().empty());
}

TEST_F(KezUtilSampleTest, PlainPathSendsTwoBodiesEachWithItsOwnFields) {
    ProbeSample* sample = SampleWithoutItsOwnRequest();

    const std::string first =
        "{\"testStr\":\"\xC3\xA9\xF0\x9F\x98\x80\",\"testInt\":7,"
        "\"testDouble\":0.25}";  // é and an emoji: 1 and 2 UTF-16 units
    const std::string second = "{\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}";
    sample->KezHttpsObjectRequestPost("first", first);
    sample->KezHttpsObjectRequestPost("second", second);
    // The second request replaces the awaited id before any frame is stepped, so the reply to id 1
    // will find nobody waiting.
    EXPECT_EQ(sample->kezRequestId(), 2);
    ASSERT_TRUE(WaitForPopup());

    const auto received = env.server().Received();
    ASSERT_EQ(received.size(), 2u);
    // The length counts UTF-16 units. In the first body é takes two bytes but one unit, and the
    // emoji four bytes but two units, which makes 1 + 2 = 3 fewer than its size in bytes.
    struct Sent {
        std::string function, plain;
        size_t length;
    } sent[] = {{"first", first, first.size() - 3}, {"second", second, second.size()}};
    for (size_t i = 0; i < 2; ++i) {
        const auto fields = KezTesting::FormFields(received[i].body);
        EXPECT_EQ(fields.size(), 4u) << received[i].body;
        EXPECT_EQ(fields.at("serviceName"), "kezTest");
        const auto call = KezTesting::ReadServiceCall(received[i].body, KezTestWorld::Password);
        EXPECT_EQ(call.function, sent[i].function);
        EXPECT_EQ(call.plain, sent[i].plain) << "no platform member on this path";
        EXPECT_EQ(call.lengthField, sent[i].length);
        EXPECT_EQ(received[i].path, "/kez");
    }
    // The first reply comes for an id nobody waits for any more; the second is shown.
    EXPECT_TRUE(log().Contains("KezUtilSample.Result() id : 1"));
    EXPECT_TRUE(log().Contains("KezUtilSample.Result() id : 2"));
    EXPECT_EQ(probe.ShownTexts(),
              std::vector<std::string>{"<b>응답성공(KezHttpsObject)</b>\ntestStr(KezHttpsObject):"
                                       "Test\ntestInt:1234\ntestDouble:1234.1234"});
    EXPECT_EQ(sample->kezRequestId(), -1);
}
