/*
 * Answers HTTP requests from a table of handlers and records what arrived, so a test can check
 * both sides of an exchange. Start binds a port and runs the listener on its own thread; requests
 * then go through Dispatch, which logs them, looks up the handler by path whatever the method, and
 * copies its reply out. The test thread and the server's threads share the routes, counters and
 * log under one mutex. Stop wakes delayed replies before it joins the listener.
 */
#include "tests/common/FixtureServer.h"

#include <httplib.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Services::Testing {

std::string FixtureRequest::Header(const std::string& name) const {
    // Names compare without regard to case and the first match wins; a missing header and an empty
    // one both give an empty string.
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

struct FixtureServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = -1;
    std::thread thread;

    // Guards stopping, routes, hits and received.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::map<std::string, size_t> hits;
    std::vector<FixtureRequest> received;

    void Dispatch(const httplib::Request& req, httplib::Response& res) {
        FixtureRequest in;
        in.method = req.method;
        in.path = req.path;
        in.target = req.target;
        in.body = req.body;
        for (const auto& [k, v] : req.headers) in.headers.emplace_back(k, v);

        Handler handler;
        {
            // The handler is copied out and called after the lock is released, so it may itself
            // call Route or HitCount, which take this non-recursive mutex.
            std::lock_guard lock(mutex);
            // Counted before the route lookup, so requests answered with 404 count too.
            ++hits[req.path];
            received.push_back(in);
            auto it = routes.find(req.path);
            if (it != routes.end()) handler = it->second;
        }
        FixtureReply reply;
        if (handler) {
            reply = handler(in);
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            stopped.wait_for(lock, std::chrono::milliseconds(reply.delayMs),
                             [&] { return stopping; });
        }
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        res.set_content(reply.body, reply.contentType.c_str());
    }
};

FixtureServer::FixtureServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
}

FixtureServer::FixtureServer(const std::string& certFile, const std::string& keyFile)
    : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    impl_->tls = true;
}

FixtureServer::~FixtureServer() {
    Stop();
}

void FixtureServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

void FixtureServer::Route(const std::string& path, FixtureReply reply) {
    Route(path, [reply](const FixtureRequest&) { return reply; });
}

bool FixtureServer::Start() {
    auto& s = *impl_->server;
    // An HTTPS server is invalid when its certificate or key could not be loaded.
    if (!s.is_valid()) return false;
    s.set_keep_alive_timeout(1);
    // Ordinary routes (not the pre-routing hook) so request bodies are read first.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->Dispatch(req, res);
    };
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Patch(".*", handler);
    s.Delete(".*", handler);
    s.Options(".*", handler);
    // Binding before the thread starts makes the port known by the time Start returns.
    impl_->port = s.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) return false;
    impl_->thread = std::thread([&s] { s.listen_after_bind(); });
    // Polls for about a second at most: 500 rounds of 2 ms.
    for (int i = 0; i < 500 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return s.is_running();
}

void FixtureServer::Stop() {
    {
        // Set under the lock so that a delayed reply cannot check the flag, miss the notification
        // and sleep out its full delay.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    if (impl_->server) impl_->server->stop();
    // The joinable check lets the destructor call Stop again after an explicit one.
    if (impl_->thread.joinable()) impl_->thread.join();
}

int FixtureServer::Port() const {
    return impl_->port;
}

std::string FixtureServer::BaseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port());
}

std::string FixtureServer::LocalhostUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://localhost:" + std::to_string(Port());
}

size_t FixtureServer::HitCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

std::vector<FixtureRequest> FixtureServer::Received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace Services::Testing
