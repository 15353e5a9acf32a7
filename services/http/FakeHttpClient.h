#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "services/http/HttpClient.h"

namespace Services {

// Scriptable stand-in for tests: records every request and answers from a
// script. Rules are matched by URL (exact, or prefix when the pattern ends in
// "*"); a rule with answers queued uses them up one by one and then repeats
// its last. Unmatched requests get the default answer (a connect failure).
class FakeHttpClient : public HttpClient {
public:
    // Ready-made answers.
    static HttpResponse Succeed(std::string body, int status = 200);
    static HttpResponse Status(int status, std::string body = {});
    static HttpResponse Fail(HttpError error, std::string text = {});
    static HttpResponse TimeOut();

    void Answer(const std::string& urlPattern, HttpResponse response);
    void AnswerInTurn(const std::string& urlPattern, std::vector<HttpResponse> responses);
    void SetDefault(HttpResponse response);
    void Clear();

    // While held, asynchronous answers wait until ReleaseHeld (a request that
    // is still pending in the real world).
    void Hold(bool hold);
    size_t HeldCount() const;
    void ReleaseHeld();

    std::vector<HttpRequest> Requests() const;
    size_t RequestCount() const;
    size_t CountFor(const std::string& urlPattern) const;

    HttpResponse Send(const HttpRequest& request) override;
    void SendAsync(const HttpRequest& request, Poster post, Callback done) override;

private:
    struct Rule {
        std::string pattern;
        std::deque<HttpResponse> answers;
    };
    struct Held {
        Poster post;
        Callback done;
        HttpResponse response;
    };

    static bool Matches(const std::string& pattern, const std::string& url);
    HttpResponse Next(const HttpRequest& request);
    static void Deliver(Held held);

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    HttpResponse default_ = Fail(HttpError::Connect, "no answer scripted");
    std::vector<HttpRequest> requests_;
    bool hold_ = false;
    std::vector<Held> held_;
};

}  // namespace Services
