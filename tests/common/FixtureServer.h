#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Services::Testing {

struct FixtureRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string Header(const std::string& name) const;
};

struct FixtureReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;  // wait before answering; cut short when the server stops
};

inline FixtureReply TextReply(int status, std::string body) {
    FixtureReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// A small HTTP or HTTPS server on 127.0.0.1 with a free port, for tests.
// Routes are exact paths and may be added while it runs; other paths get 404.
class FixtureServer {
public:
    using Handler = std::function<FixtureReply(const FixtureRequest&)>;

    FixtureServer();                                                         // plain HTTP
    FixtureServer(const std::string& certFile, const std::string& keyFile);  // HTTPS
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    void Route(const std::string& path, Handler handler);
    void Route(const std::string& path, FixtureReply reply);

    bool Start();
    void Stop();
    int Port() const;
    // "http://127.0.0.1:PORT" (or https).
    std::string BaseUrl() const;
    // Same with "localhost" as the host name.
    std::string LocalhostUrl() const;

    size_t HitCount(const std::string& path) const;
    std::vector<FixtureRequest> Received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Services::Testing
