// Cloud-function calls per second over HTTP on loopback, with several client
// threads, and the p99 latency over every call of a run. Each benchmark
// thread is one device: its own client, connection and account; the device
// is the game's own client, a blocking cpp-httplib client or a bare socket.
//
// The anchor, run first at each thread count: a minimal cpp-httplib server
// doing one insert into a write-ahead-logged SQLite file per request (the
// library's defaults otherwise), reached by the same client.
// "vs_anchor" is a rate over its rate with the same client and threads. The
// same server doing no work at all shows what the library and the client
// cost alone. "cpu_us_per_call" is the process's CPU time per call, server
// and client together: on a busy machine it moves less than the rates do.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "services/backend/BackendClient.h"
#include "services/backend/BackendHttpServer.h"
#include "services/backend/BackendService.h"
#include "services/backend/HttpBackendTransport.h"

namespace {

using namespace Services;

// A folder no earlier run has touched, removed at the end.
struct FreshFolder {
    std::filesystem::path path;
    FreshFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("golf-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~FreshFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Server {
    FreshFolder folder;
    std::shared_ptr<BackendService> service;
    std::unique_ptr<BackendHttpServer> http;

    Server() {
        BackendServiceSettings s;
        s.dataFile = (folder.path / "backend.sqlite").string();
        const char* src = std::getenv("GOLF_SOURCE_DIR");
        s.contentFolder = std::string(src ? src : ".") + "/content/backend";
        service = std::make_shared<BackendService>(s);
        std::string error;
        if (!service->Start(&error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        http = std::make_unique<BackendHttpServer>(service);
        http->Start("127.0.0.1", 0, &error);
    }
};

// The anchor: one WAL-mode insert per request, answered with a function result.
struct Anchor {
    FreshFolder folder;
    httplib::Server server;
    sqlite3* db = nullptr;
    std::mutex mutex;
    sqlite3_stmt* insert = nullptr;
    std::thread thread;
    int port = 0;

    const bool write;

    explicit Anchor(bool write) : write(write) {
        sqlite3_open((folder.path / "anchor.sqlite").string().c_str(), &db);
        // WAL with the usual NORMAL sync: no flush per insert (the service flushes every commit).
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE events(body TEXT)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO events(body) VALUES(?)", -1, &insert, nullptr);
        server.set_tcp_nodelay(true);
        server.Post(R"(/api/([A-Za-z0-9_]{1,64}))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        if (this->write) {
                            std::lock_guard<std::mutex> lock(mutex);
                            sqlite3_reset(insert);
                            sqlite3_bind_text(insert, 1, req.body.data(),
                                              static_cast<int>(req.body.size()), SQLITE_TRANSIENT);
                            sqlite3_step(insert);
                        }
                        res.set_content(R"({"FunctionName":"x","FunctionResult":{},)"
                                        R"("PlayerId":"A","SessionTicket":"t"})",
                                        "application/json");
                    });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Anchor() {
        server.stop();
        thread.join();
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
};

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

// CPU time of the whole process (server, client and all their threads), in
// seconds: per call it moves less with the machine's load than the rate does.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Latencies and times of every thread of one run; the last thread to finish
// reports for the run (the counters of a run's threads are summed, so the
// others report 0).
struct RunTotals {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::vector<double> all;
    Clock::time_point start = Clock::time_point::max();
    Clock::time_point end = Clock::time_point::min();
    double cpuStart = 1e300;
    int finished = 0;

    struct Figures {
        double p99 = 0;
        double rate = 0;
        double cpuPerCallUs = 0;
        bool last = false;
    };

    Figures Add(const std::vector<double>& mine, Clock::time_point from, Clock::time_point to,
                double cpuFrom, int threads) {
        std::lock_guard<std::mutex> lock(mutex);
        all.insert(all.end(), mine.begin(), mine.end());
        start = std::min(start, from);
        end = std::max(end, to);
        cpuStart = std::min(cpuStart, cpuFrom);
        if (++finished < threads) return {};
        std::sort(all.begin(), all.end());
        Figures f;
        f.last = true;
        f.p99 = all.empty() ? 0
                            : all[std::min(all.size() - 1, static_cast<size_t>(0.99 * all.size()))];
        f.rate = static_cast<double>(all.size()) / std::chrono::duration<double>(end - start).count();
        if (!all.empty())
            f.cpuPerCallUs = (ProcessCpuSeconds() - cpuStart) * 1e6 / static_cast<double>(all.size());
        cpuStart = 1e300;
        all.clear();
        start = Clock::time_point::max();
        end = Clock::time_point::min();
        finished = 0;
        return f;
    }
};

// How a bench thread reaches the server.
enum class Via {
    // The game's own client: the call goes to the transport's thread, the
    // reply is posted back to the caller's thread.
    GameClient,
    // A blocking HTTP client of the same library on the bench thread.
    PlainClient,
    // A bare socket that sends each request in one write and reads the
    // answer in as few reads as it arrives in: the server's own cost with
    // the least client around it, as a load generator measures a server.
    LeanClient,
};

// The anchor's rate by client and thread count.
std::map<std::pair<Via, int>, double>& AnchorRates() {
    static std::map<std::pair<Via, int>, double> rates;
    return rates;
}

// One device: signs in, then makes the measured call.
class Device {
public:
    virtual ~Device() = default;
    virtual bool SignIn(const std::string& deviceId) = 0;
    virtual bool Call() = 0;
};

constexpr const char* kFunction = "TimerSync_0115";
constexpr const char* kArguments = R"({"clienttime":"2024-05-01T09:30:00.000Z"})";

class GameDevice : public Device {
public:
    explicit GameDevice(int port)
        : client_(std::make_shared<HttpBackendTransport>(Settings(port)), inbox_.Poster()) {}

    bool SignIn(const std::string& deviceId) override {
        bool ok = false;
        client_.LoginWithDeviceId(
            deviceId, true, {}, [&](const LoginResult&) { ok = true; },
            [&](const BackendError&) {});
        inbox_.RunOne();
        return ok;
    }

    bool Call() override {
        bool ok = false;
        client_.ExecuteCloudFunction(
            kFunction, kArguments, true, [&](const CloudFunctionResult&) { ok = true; },
            [&](const BackendError&) {});
        inbox_.RunOne();
        return ok;
    }

private:
    static HttpBackendSettings Settings(int port) {
        HttpBackendSettings http;
        http.port = port;
        http.workers = 1;
        return http;
    }
    Inbox inbox_;
    BackendClient client_;
};

class PlainDevice : public Device {
public:
    explicit PlainDevice(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        // The library's own server has fewer workers than 16 connections: a
        // late sign-in waits until idle ones are let go, as the game's client does.
        client_.set_read_timeout(30, 0);
    }

    bool SignIn(const std::string& deviceId) override {
        auto res = client_.Post("/api/LoginWithDeviceId",
                                R"({"CreateAccount":true,"DeviceId":")" + deviceId + "\"}",
                                "application/json");
        if (!res || res->status != 200) return false;
        const std::string key = "\"SessionTicket\":\"";
        const auto at = res->body.find(key);
        if (at == std::string::npos) return false;
        const auto end = res->body.find('"', at + key.size());
        headers_ = {{"X-Session-Ticket", res->body.substr(at + key.size(), end - at - key.size())}};
        body_ = std::string(R"({"FunctionName":")") + kFunction + R"(","FunctionParameter":)" +
                kArguments + R"(,"GenerateEvent":true})";
        return true;
    }

    bool Call() override {
        auto res = client_.Post("/api/ExecuteCloudFunction", headers_, body_, "application/json");
        return res && res->status == 200;
    }

private:
    httplib::Client client_;
    httplib::Headers headers_;
    std::string body_;
};

class LeanDevice : public Device {
public:
    explicit LeanDevice(int port) : port_(port) {}
    ~LeanDevice() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool SignIn(const std::string& deviceId) override {
        const std::string body = R"({"CreateAccount":true,"DeviceId":")" + deviceId + "\"}";
        if (!Exchange(Request("/api/LoginWithDeviceId", "", body))) return false;
        const std::string key = "\"SessionTicket\":\"";
        const auto at = reply_.find(key);
        if (at == std::string::npos) return false;
        const auto end = reply_.find('"', at + key.size());
        request_ = Request("/api/ExecuteCloudFunction",
                           reply_.substr(at + key.size(), end - at - key.size()),
                           std::string(R"({"FunctionName":")") + kFunction +
                               R"(","FunctionParameter":)" + kArguments +
                               R"(,"GenerateEvent":true})");
        return true;
    }

    bool Call() override { return Exchange(request_); }

private:
    static std::string Request(const std::string& path, const std::string& ticket,
                               const std::string& body) {
        std::string r = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!ticket.empty()) r += "X-Session-Ticket: " + ticket + "\r\n";
        r += "Content-Type: application/json\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body;
        return r;
    }

    bool Connect() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }

    // One request out, its whole answer in; true when it is a 200. A server
    // that ends the connection after its answer (the library's own does
    // after a few requests) gets a new one for the next.
    bool Exchange(const std::string& request) {
        if (fd_ < 0 && !Connect()) return false;
        if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size()))
            return false;
        reply_.clear();
        size_t headerEnd = std::string::npos, total = 0;
        char buf[4096];
        while (headerEnd == std::string::npos || reply_.size() < total) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return false;
            reply_.append(buf, static_cast<size_t>(n));
            if (headerEnd != std::string::npos) continue;
            headerEnd = reply_.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            size_t length = 0;
            for (const char* name : {"Content-Length: ", "content-length: "}) {
                const auto at = reply_.find(name);
                if (at != std::string::npos && at < headerEnd)
                    length = std::strtoul(reply_.c_str() + at + 16, nullptr, 10);
            }
            total = headerEnd + 4 + length;
        }
        const auto close = reply_.find("Connection: close");
        if (close != std::string::npos && close < headerEnd) {
            ::close(fd_);
            fd_ = -1;
        }
        return reply_.compare(0, 12, "HTTP/1.1 200") == 0;
    }

    int port_;
    int fd_ = -1;
    std::string request_;
    std::string reply_;
};

void RunCalls(benchmark::State& state, int port, Via via, bool anchor) {
    static RunTotals totals;
    std::unique_ptr<Device> device;
    if (via == Via::GameClient)
        device = std::make_unique<GameDevice>(port);
    else if (via == Via::PlainClient)
        device = std::make_unique<PlainDevice>(port);
    else
        device = std::make_unique<LeanDevice>(port);
    if (!device->SignIn("bench-device-" + std::to_string(state.thread_index()))) {
        state.SkipWithError("sign-in failed");
        return;
    }
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    int64_t failures = 0;
    // The run starts when every thread has signed in and the loop's barrier lets them go.
    RunTotals::Clock::time_point from{};
    double cpuFrom = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (from == RunTotals::Clock::time_point{}) {
            from = start;
            cpuFrom = ProcessCpuSeconds();
        }
        failures += !device->Call();
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    const auto f = totals.Add(latencies, from, RunTotals::Clock::now(), cpuFrom, state.threads());
    // Every call of the run over the time from the first call's start to the last one's end.
    state.counters["calls_per_s"] = f.rate;
    state.counters["p99_all_us"] = f.p99;
    state.counters["cpu_us_per_call"] = f.cpuPerCallUs;
    state.counters["failures"] = static_cast<double>(failures);
    const auto key = std::make_pair(via, state.threads());
    if (f.last && anchor) AnchorRates()[key] = f.rate;
    if (f.last && !anchor && AnchorRates().count(key))
        state.counters["vs_anchor"] = f.rate / AnchorRates()[key];
}

Anchor& AnchorServer() {
    static Anchor anchor(true);
    return anchor;
}

// The same server answering without touching the data file: what the HTTP
// library and the client cost by themselves, the ceiling of any server here.
Anchor& NoWorkServer() {
    static Anchor server(false);
    return server;
}

Server& SharedServer() {
    static Server server;
    return server;
}

template <Via via>
void BM_AnchorOverHttp(benchmark::State& state) {
    RunCalls(state, AnchorServer().port, via, true);
}

template <Via via>
void BM_NoWorkOverHttp(benchmark::State& state) {
    RunCalls(state, NoWorkServer().port, via, false);
}

template <Via via>
void BM_CloudFunctionOverHttp(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.service->IsReady()) {
        state.SkipWithError("service did not start");
        return;
    }
    RunCalls(state, server.http->Port(), via, false);
}

// The service alone, without HTTP: where the time of a call over HTTP goes.
void BM_CloudFunctionInProcess(benchmark::State& state) {
    Server& server = SharedServer();
    BackendReply login = server.service->Handle(
        {"LoginWithDeviceId", "",
         R"({"CreateAccount":true,"DeviceId":"local-)" + std::to_string(state.thread_index()) +
             "\"}"});
    const auto at = login.body.find("\"SessionTicket\":\"");
    if (login.httpStatus != 200 || at == std::string::npos) {
        state.SkipWithError("sign-in failed");
        return;
    }
    const std::string ticket = login.body.substr(at + 17, 64);
    const BackendCall call{"ExecuteCloudFunction", ticket,
                           R"({"FunctionName":"TimerSync_0115","FunctionParameter":)"
                           R"({"clienttime":"2024-05-01T09:30:00.000Z"},"GenerateEvent":true})"};
    int64_t failures = 0;
    for (auto _ : state) failures += server.service->Handle(call).httpStatus != 200;
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failures"] = static_cast<double>(failures);
}

// Bounded: a fixed number of calls per thread, wall-clock rates. At each
// thread count the anchor runs first and the others right after it, so the
// ratios compare runs on the machine as it was then.
const bool registered = [] {
    for (int threads : {1, 4, 8, 16}) {
        const auto add = [threads](const char* name, void (*fn)(benchmark::State&)) {
            benchmark::RegisterBenchmark(name, fn)
                ->Iterations(2000)
                ->Threads(threads)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        };
        add("BM_AnchorOverHttp/GameClient", BM_AnchorOverHttp<Via::GameClient>);
        add("BM_NoWorkOverHttp/GameClient", BM_NoWorkOverHttp<Via::GameClient>);
        add("BM_CloudFunctionOverHttp/GameClient", BM_CloudFunctionOverHttp<Via::GameClient>);
        add("BM_AnchorOverHttp/PlainClient", BM_AnchorOverHttp<Via::PlainClient>);
        add("BM_NoWorkOverHttp/PlainClient", BM_NoWorkOverHttp<Via::PlainClient>);
        add("BM_CloudFunctionOverHttp/PlainClient", BM_CloudFunctionOverHttp<Via::PlainClient>);
        add("BM_AnchorOverHttp/LeanClient", BM_AnchorOverHttp<Via::LeanClient>);
        add("BM_NoWorkOverHttp/LeanClient", BM_NoWorkOverHttp<Via::LeanClient>);
        add("BM_CloudFunctionOverHttp/LeanClient", BM_CloudFunctionOverHttp<Via::LeanClient>);
    }
    return true;
}();

BENCHMARK(BM_CloudFunctionInProcess)
    ->Iterations(5000)
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
