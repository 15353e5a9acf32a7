#pragma once
// Runs every back-end test through both paths: the in-process transport and
// HTTP on 127.0.0.1, against the same service code.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services/backend/BackendClient.h"
#include "services/backend/BackendHttpServer.h"
#include "services/backend/BackendService.h"
#include "services/backend/HttpBackendTransport.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"
#include "services/crypto/Crypto.h"
#include "tests/common/BackendPaths.h"

namespace BackendTest {

using namespace Services;

using BackendPaths::Path;
using BackendPaths::PathName;

// Stands in for the World's dispatcher: work posted from any thread waits
// here until the test pumps it on its own thread.
class MainQueue {
public:
    MainThreadPoster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(fn));
            wake_.notify_all();
        };
    }
    // Runs posted work until done() holds; false if it never does.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!wake_.wait_until(lock, deadline, [this] { return !queue_.empty(); }))
                    return false;
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            fn();
        }
        return true;
    }
    size_t Pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<BackendError> error;
    bool ranInsideCall = false;
    bool Ok() const { return value.has_value(); }
    BackendErrorCode Code() const { return error ? error->code : BackendErrorCode::Success; }
};

// Runs one client call to its answer on the queue. answered stays false when
// none came within the queue's time limit.
template <class T, class Start>
Outcome<T> RunCall(MainQueue& queue, Start&& start, bool* answered = nullptr) {
    Outcome<T> o;
    bool done = false;
    start([&](const T& v) { o.value = v, done = true; },
          [&](const BackendError& e) { o.error = e, done = true; });
    o.ranInsideCall = done;
    const bool came = queue.PumpUntil([&] { return done; });
    if (answered) *answered = came;
    return o;
}

class BackendFixture : public testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        data_.emplace();
        data_->Use(settings);
        folder_ = data_->path();
        settings.clock = [this] { return now; };
        settings.randomSeed = 7;
    }

    void TearDown() override {
        clients_.clear();
        server_.reset();
        service.reset();
        data_.reset();
    }

    // Starts the service (and the HTTP server for that path).
    void StartService() {
        std::string error;
        ASSERT_TRUE(TryStartService(&error)) << error;
    }

    // The same, but a service that fails to start still serves its error.
    bool TryStartService(std::string* error) {
        service = std::make_shared<BackendService>(settings);
        if (beforeStart) beforeStart(*service);
        const bool started = service->Start(error);
        if (GetParam() == Path::Http) {
            server_ = std::make_unique<BackendHttpServer>(service, httpSettings);
            std::string listenError;
            EXPECT_TRUE(server_->Start("127.0.0.1", 0, &listenError)) << listenError;
        }
        return started;
    }

    // Drops clients, server and service, and starts again on the same file.
    void RestartService() {
        clients_.clear();
        server_.reset();
        service.reset();
        StartService();
    }

    std::shared_ptr<IBackendTransport> NewTransport() {
        if (GetParam() == Path::InProcess) return std::make_shared<LocalBackendTransport>(service);
        HttpBackendSettings http;
        http.port = server_->Port();
        return std::make_shared<HttpBackendTransport>(http);
    }

    BackendClient& NewClient() {
        clients_.push_back(std::make_unique<BackendClient>(NewTransport(), queue.Poster()));
        return *clients_.back();
    }

    // Runs one client call to its answer.
    template <class T, class Start>
    Outcome<T> Run(Start&& start) {
        bool answered = false;
        Outcome<T> o = RunCall<T>(queue, std::forward<Start>(start), &answered);
        EXPECT_FALSE(o.ranInsideCall) << "a reply ran inside the call";
        EXPECT_TRUE(answered) << "no reply";
        return o;
    }

    // A signed-in client with a fresh device account.
    BackendClient& SignedInClient(const std::string& deviceId) {
        BackendClient& c = NewClient();
        auto r = Run<LoginResult>(
            [&](auto ok, auto err) { c.LoginWithDeviceId(deviceId, true, {}, ok, err); });
        EXPECT_TRUE(r.Ok()) << (r.error ? r.error->ErrorReport() : "");
        return c;
    }

    // A raw call through a fresh transport, bypassing the client.
    BackendReply Raw(const BackendCall& call) { return SendThrough(*NewTransport(), call); }

    // A raw call through `transport` to its answer.
    static BackendReply SendThrough(IBackendTransport& transport, const BackendCall& call) {
        std::mutex m;
        std::condition_variable cv;
        std::optional<BackendReply> reply;
        transport.Send(call, [&](BackendReply r) {
            std::lock_guard<std::mutex> lock(m);
            reply = std::move(r);
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return reply.has_value(); });
        return reply.value_or(BackendReply{});
    }

    int HttpPort() const { return server_ ? server_->Port() : 0; }

    BackendServiceSettings settings;
    BackendHttpSettings httpSettings;
    std::function<void(BackendService&)> beforeStart;
    TimePoint now = *TimeText::Parse("2024-05-01T09:30:00.000Z");
    std::shared_ptr<BackendService> service;
    MainQueue queue;
    std::optional<BackendPaths::DataFolder> data_;
    std::filesystem::path folder_;  // the data folder

private:
    std::unique_ptr<BackendHttpServer> server_;
    std::vector<std::unique_ptr<BackendClient>> clients_;
};

}  // namespace BackendTest
