#pragma once
#include <memory>
#include <string>
#include <thread>

namespace Services {

class BackendService;

// Limits that keep slow or idle peers from holding the server: each
// connection has one worker while it is served; a request must arrive whole
// within its deadline; an idle connection gives way when others wait.
struct BackendHttpSettings {
    int workers = 64;                   // connections served at once
    int listenBacklog = 1024;           // connections the kernel holds before accept
    int requestDeadlineMs = 10000;      // from a request's first byte to its last
    int idleKeepAliveMs = 5000;         // wait for the next request on a connection
    int readTimeoutMs = 5000;           // one read or write that makes no progress
    int writeTimeoutMs = 5000;
    int queueDeadlineMs = 10000;        // a connection waiting longer is closed unserved
    int maxRequestsPerConnection = 10000;
    size_t maxBodyBytes = 2 << 20;
};

// Serves a BackendService over HTTP: POST /api/<operation>, the session
// ticket in the header "X-Session-Ticket", JSON in and out; GET /health.
class BackendHttpServer {
public:
    explicit BackendHttpServer(std::shared_ptr<BackendService> service,
                               BackendHttpSettings settings = {});
    ~BackendHttpServer();

    // Binds and starts serving on a thread of its own. Port 0 picks a free one.
    bool Start(const std::string& host, int port, std::string* error = nullptr);
    int Port() const { return port_; }
    void Stop();
    // Serves on the calling thread until Stop (golf-server's main loop).
    bool ListenHere(const std::string& host, int port, std::string* error = nullptr);

private:
    class Server;
    bool Bind(const std::string& host, int port, std::string* error);

    std::shared_ptr<BackendService> service_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace Services
