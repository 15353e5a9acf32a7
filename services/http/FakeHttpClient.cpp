/*
 * Answers HTTP requests from a script, without a network. Send and SendAsync both go through Next,
 * which records the request and picks the answer; SendAsync then either parks the answer in held_
 * or passes it to Deliver. One mutex guards the rules, the default, the record and the held
 * answers, and callbacks run outside it.
 */
#include "services/http/FakeHttpClient.h"

#include <utility>

namespace Services {

HttpResponse FakeHttpClient::Succeed(std::string body, int status) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse FakeHttpClient::Status(int status, std::string body) {
    return Succeed(std::move(body), status);
}

// Leaves status at 0, so Ok() is false. An empty text is replaced by the error's short name, such
// as "timeout".
HttpResponse FakeHttpClient::Fail(HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = text.empty() ? HttpErrorName(error) : std::move(text);
    return r;
}

HttpResponse FakeHttpClient::TimeOut() {
    return Fail(HttpError::Timeout, "timed out");
}

void FakeHttpClient::Answer(const std::string& urlPattern, HttpResponse response) {
    AnswerInTurn(urlPattern, {std::move(response)});
}

void FakeHttpClient::AnswerInTurn(const std::string& urlPattern,
                                  std::vector<HttpResponse> responses) {
    std::lock_guard lock(mutex_);
    // Scripting a pattern again replaces its remaining answers but keeps the rule's place, which
    // matters because Next tries rules in order.
    for (auto& rule : rules_) {
        if (rule.pattern == urlPattern) {
            rule.answers.assign(responses.begin(), responses.end());
            return;
        }
    }
    rules_.push_back(Rule{urlPattern, {responses.begin(), responses.end()}});
}

void FakeHttpClient::SetDefault(HttpResponse response) {
    std::lock_guard lock(mutex_);
    default_ = std::move(response);
}

// The default answer, the hold flag and answers already held stay as they are.
void FakeHttpClient::Clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    requests_.clear();
}

void FakeHttpClient::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

size_t FakeHttpClient::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

void FakeHttpClient::ReleaseHeld() {
    std::vector<Held> held;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and delivered after it: the mutex is not recursive, so a
        // callback that sends another request from here would otherwise deadlock.
        held.swap(held_);
        hold_ = false;
    }
    for (auto& h : held) Deliver(std::move(h));
}

std::vector<HttpRequest> FakeHttpClient::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t FakeHttpClient::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

size_t FakeHttpClient::CountFor(const std::string& urlPattern) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& r : requests_)
        if (Matches(urlPattern, r.url)) ++n;
    return n;
}

bool FakeHttpClient::Matches(const std::string& pattern, const std::string& url) {
    if (!pattern.empty() && pattern.back() == '*')
        return url.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == url;
}

HttpResponse FakeHttpClient::Next(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    for (auto& rule : rules_) {
        // A rule scripted with an empty list is passed over, so a later rule or the default can
        // answer.
        if (!Matches(rule.pattern, request.url) || rule.answers.empty()) continue;
        HttpResponse r = rule.answers.front();
        // The last answer is never popped: with A and B scripted, three requests get A, B, B.
        if (rule.answers.size() > 1) rule.answers.pop_front();
        return r;
    }
    return default_;
}

HttpResponse FakeHttpClient::Send(const HttpRequest& request) {
    return Next(request);
}

void FakeHttpClient::SendAsync(const HttpRequest& request, Poster post, Callback done) {
    // The answer is chosen when the request is made, so a script changed while it is held does not
    // alter it.
    Held h{std::move(post), std::move(done), Next(request)};
    {
        std::lock_guard lock(mutex_);
        if (hold_) {
            held_.push_back(std::move(h));
            return;
        }
    }
    Deliver(std::move(h));
}

void FakeHttpClient::Deliver(Held held) {
    if (!held.done) return;
    if (held.post) {
        held.post([done = std::move(held.done), r = std::move(held.response)]() mutable {
            done(std::move(r));
        });
    } else {
        held.done(std::move(held.response));
    }
}

}  // namespace Services
