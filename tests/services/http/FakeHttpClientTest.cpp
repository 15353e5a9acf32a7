/*
 * Checks the scripted HTTP client that stands in for the network. Rules map a URL, or a prefix
 * ending in "*", to an answer, and requests are recorded whether or not a rule matches. Async
 * answers go through the poster and can be held back until released.
 */
#include "services/http/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Services;

namespace {

HttpRequest Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

TEST(FakeHttpClientTest, AnswersByRuleAndRecordsRequests) {
    FakeHttpClient fake;
    fake.Answer("https://h/exact", FakeHttpClient::Succeed("one"));
    fake.Answer("https://h/feeds/*", FakeHttpClient::Status(404));
    fake.Answer("https://h/slow", FakeHttpClient::TimeOut());

    EXPECT_EQ(fake.Send(Get("https://h/exact")).body, "one");
    EXPECT_EQ(fake.Send(Get("https://h/feeds/a/b")).status, 404);
    EXPECT_EQ(fake.Send(Get("https://h/slow")).error, HttpError::Timeout);
    // The exact rule does not cover longer paths, and with no default set an unmatched URL fails
    // as a connect error.
    HttpResponse unmatched = fake.Send(Get("https://h/exact/more"));
    EXPECT_EQ(unmatched.error, HttpError::Connect);

    EXPECT_EQ(fake.RequestCount(), 4u);
    EXPECT_EQ(fake.CountFor("https://h/*"), 4u);
    EXPECT_EQ(fake.CountFor("https://h/feeds/*"), 1u);
    EXPECT_EQ(fake.Requests()[1].url, "https://h/feeds/a/b");
}

TEST(FakeHttpClientTest, AnswersInTurnThenRepeatsTheLast) {
    FakeHttpClient fake;
    // Three answers serve five sends: the error, "a", "b", then "b" twice more.
    fake.AnswerInTurn("u", {FakeHttpClient::Fail(HttpError::Tls), FakeHttpClient::Succeed("a"),
                            FakeHttpClient::Succeed("b")});
    std::vector<std::string> got;
    for (int i = 0; i < 5; ++i) {
        HttpResponse r = fake.Send(Get("u"));
        got.push_back(r.error == HttpError::None ? r.body : HttpErrorName(r.error));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"tls", "a", "b", "b", "b"}));
}

TEST(FakeHttpClientTest, AsyncGoesThroughThePosterAndCanBeHeld) {
    FakeHttpClient fake;
    fake.SetDefault(FakeHttpClient::Succeed("ok"));
    std::vector<std::function<void()>> posted;
    // Stores the functions without running them, so the test decides when a callback happens.
    auto poster = [&](std::function<void()> fn) { posted.push_back(std::move(fn)); };
    int calls = 0;
    auto done = [&](HttpResponse r) {
        EXPECT_EQ(r.body, "ok");
        ++calls;
    };

    fake.SendAsync(Get("x"), poster, done);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(calls, 1);

    fake.Hold(true);
    fake.SendAsync(Get("y"), poster, done);
    EXPECT_EQ(fake.HeldCount(), 1u);
    // While held, the answer has not even reached the poster; the one entry is from the first
    // request.
    EXPECT_EQ(posted.size(), 1u);
    fake.ReleaseHeld();
    // Releasing posts the answer but does not call back; that still takes running the posted
    // function.
    ASSERT_EQ(posted.size(), 2u);
    posted[1]();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(fake.RequestCount(), 2u);
}

}  // namespace
