// Cloud-function calls per second over HTTP on loopback, with several client
// threads, and the p99 latency of one call. Each benchmark thread is one
// device: its own client, connection and account.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "services/backend/BackendClient.h"
#include "services/backend/BackendHttpServer.h"
#include "services/backend/BackendService.h"
#include "services/backend/HttpBackendTransport.h"

namespace {

using namespace Services;

struct Server {
    std::shared_ptr<BackendService> service;
    std::unique_ptr<BackendHttpServer> http;
    std::filesystem::path file;

    Server() {
        file = std::filesystem::temp_directory_path() / "golf-backend-bench.sqlite";
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        BackendServiceSettings s;
        s.dataFile = file.string();
        const char* src = std::getenv("GOLF_SOURCE_DIR");
        s.contentFolder = std::string(src ? src : ".") + "/content/backend";
        service = std::make_shared<BackendService>(s);
        std::string error;
        if (!service->Start(&error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        http = std::make_unique<BackendHttpServer>(service);
        http->Start("127.0.0.1", 0, &error);
    }
};

Server& SharedServer() {
    static Server server;
    return server;
}

// Runs posted replies on the calling thread, like a device's main loop.
class Inbox {
public:
    MainThreadPoster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(m_);
            q_.push_back(std::move(fn));
            cv_.notify_one();
        };
    }
    void RunOne() {
        std::function<void()> fn;
        {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [this] { return !q_.empty(); });
            fn = std::move(q_.back());
            q_.pop_back();
        }
        fn();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::function<void()>> q_;
};

void BM_CloudFunctionOverHttp(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.service->IsReady()) {
        state.SkipWithError("service did not start");
        return;
    }
    Inbox inbox;
    HttpBackendSettings http;
    http.port = server.http->Port();
    http.workers = 1;
    BackendClient client(std::make_shared<HttpBackendTransport>(http), inbox.Poster());
    bool ok = false;
    client.LoginWithDeviceId(
        "bench-device-" + std::to_string(state.thread_index()), true, {},
        [&](const LoginResult&) { ok = true; }, [&](const BackendError&) {});
    inbox.RunOne();
    if (!ok) {
        state.SkipWithError("sign-in failed");
        return;
    }
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    int64_t failures = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.ExecuteCloudFunction(
            "TimerSync_0115", R"({"clienttime":"2024-05-01T09:30:00.000Z"})", true,
            [](const CloudFunctionResult&) {}, [&](const BackendError&) { ++failures; });
        inbox.RunOne();
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1,
                                                      static_cast<size_t>(p * latencies.size()))];
    };
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = benchmark::Counter(pct(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(pct(0.99), benchmark::Counter::kAvgThreads);
    state.counters["failures"] = static_cast<double>(failures);
}

// Bounded: a fixed number of calls per thread, wall-clock rates.
BENCHMARK(BM_CloudFunctionOverHttp)
    ->Iterations(2000)
    ->Threads(1)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
