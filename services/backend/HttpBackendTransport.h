#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/IBackendTransport.h"

namespace Services {

struct HttpBackendSettings {
    std::string host = "127.0.0.1";
    int port = 8085;
    int connectTimeoutMs = 3000;
    int readTimeoutMs = 10000;
    int workers = 2;  // requests in flight at once
};

// Calls a golf-server over HTTP. Each worker thread keeps one connection;
// answers come back on the worker and the client moves them to the main thread.
class HttpBackendTransport : public IBackendTransport {
public:
    explicit HttpBackendTransport(HttpBackendSettings settings);
    ~HttpBackendTransport() override;
    void Send(BackendCall call, std::function<void(BackendReply)> done) override;

private:
    struct Job {
        BackendCall call;
        std::function<void(BackendReply)> done;
    };
    void Work();

    HttpBackendSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Services
