#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Services {

class BackendService;

// Limits that keep slow or idle peers from holding the server: a request
// must arrive whole within its deadline; a connection idle too long, or a
// peer that stops reading its answers, is closed.
struct BackendHttpSettings {
    // Threads serving connections, each all of its own at once. One serves
    // best: requests that arrive together go in one group without a hand-over
    // between threads, and the service writes one group at a time anyway.
    int workers = 1;
    int listenBacklog = 1024;           // connections the kernel holds before accept
    int maxConnections = 4096;          // open at once; past it new ones are closed unserved
    int requestDeadlineMs = 10000;      // from a request's first byte to its last
    int idleKeepAliveMs = 5000;         // wait for the next request on a connection
    int readTimeoutMs = 5000;           // a request that makes no progress this long
    int writeTimeoutMs = 5000;          // an answer the peer takes nothing of this long
    int maxRequestsPerConnection = 10000;
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxBodyBytes = 2 << 20;
    // Receives the server's own log lines. Empty: quiet.
    std::function<void(const std::string&)> log;
};

// Serves a BackendService over HTTP/1.1: POST /api/<operation>, the session
// ticket in the header "X-Session-Ticket", JSON in and out; GET /health; GET
// /pictures/golfer-<n>.png. Each worker waits on all of its connections at
// once and hands the requests that arrived together to the service as one
// group, so they share one commit.
class BackendHttpServer {
public:
    explicit BackendHttpServer(std::shared_ptr<BackendService> service,
                               BackendHttpSettings settings = {});
    ~BackendHttpServer();

    // Binds and starts serving on threads of its own. Port 0 picks a free one.
    bool Start(const std::string& host, int port, std::string* error = nullptr);
    int Port() const { return port_; }
    // Safe from a signal handler.
    void Stop();
    // Serves on the calling thread until Stop (golf-server's main loop).
    bool ListenHere(const std::string& host, int port, std::string* error = nullptr);

private:
    class Worker;
    bool Bind(const std::string& host, int port, std::string* error);
    void Run(bool here);
    void Close();

    std::shared_ptr<BackendService> service_;
    BackendHttpSettings settings_;
    int listenFd_ = -1;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;
    int port_ = 0;
    std::atomic<bool> here_{false};  // serving on the thread of ListenHere
    std::atomic<int> openConnections_{0};
};

}  // namespace Services
