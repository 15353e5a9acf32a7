#pragma once
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Services {

class BackendService;

// Serves a BackendService over HTTP: POST /api/<operation>, the session
// ticket in the header "X-Session-Ticket", JSON in and out.
class BackendHttpServer {
public:
    explicit BackendHttpServer(std::shared_ptr<BackendService> service);
    ~BackendHttpServer();

    // Binds and starts serving on a thread of its own. Port 0 picks a free one.
    bool Start(const std::string& host, int port, std::string* error = nullptr);
    int Port() const { return port_; }
    void Stop();
    // Serves on the calling thread until Stop (golf-server's main loop).
    bool ListenHere(const std::string& host, int port, std::string* error = nullptr);

private:
    bool Bind(const std::string& host, int port, std::string* error);

    std::shared_ptr<BackendService> service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace Services
