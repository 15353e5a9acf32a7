#pragma once
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "services/http/HttpClient.h"

namespace Services {

// HttpClient over libcurl. Each asynchronous request runs on its own worker
// thread; destroying the client cancels what is still running, waits for the
// workers and drops their callbacks (their owner is going away).
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResponse Send(const HttpRequest& request) override;
    void SendAsync(const HttpRequest& request, Poster post, Callback done) override;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    HttpResponse Perform(const HttpRequest& request);
    void JoinFinished();

    std::atomic<bool> closing_{false};
    std::mutex workersMutex_;
    std::list<std::unique_ptr<Worker>> workers_;
};

}  // namespace Services
