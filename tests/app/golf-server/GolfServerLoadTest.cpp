// golf-server under load on 127.0.0.1: 16 devices buying, redeeming receipts
// and writing while slow peers hold sockets open; then kill -9 and a restart.
// Bounded: a few seconds of load, every wait with a time limit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "tests/common/BackendFixture.h"
#include "tests/common/FreePort.h"
#include "tests/common/RawHttp.h"

namespace BackendTest {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The device count also fixes the account names, load-device-0 to load-device-15, which the checks
// after the restart sign in to again.
constexpr int kDevices = 16;
constexpr int kSlowPeers = 24;
constexpr auto kLoad = std::chrono::seconds(4);
// With kReceiptJewels this feeds the expected balance at the end of the test, so both must match
// what the server's content charges and grants.
constexpr int kBasePrice = 80;  // "Bundle-0000300" in GJ
constexpr int kReceiptJewels = 90;

// Owns one golf-server child process on a given data file and port. A second instance with the
// same two values is how the test restarts the server on the data the killed one left.
class ServerProcess {
public:
    ServerProcess(std::string data, int port) : data_(std::move(data)), port_(port) {}
    ~ServerProcess() { Kill(); }

    // Returns true only once the server answers its health check, so callers can send requests
    // straight away. A failed launch shows up as false after ten seconds.
    bool Start() {
        pid_ = ::fork();
        // The child builds its argument strings before exec, so their pointers stay valid for the
        // call. If exec fails, _exit ends the child without running the test program's exit
        // handlers or flushing its copied buffers.
        if (pid_ == 0) {
            const std::string content = (SourceContent() / "backend").string();
            const std::string port = std::to_string(port_);
            std::freopen("/dev/null", "w", stderr);
            ::execl(GOLF_SERVER_BINARY, GOLF_SERVER_BINARY, "--port", port.c_str(), "--data",
                    data_.c_str(), "--content", content.c_str(), "--no-relay",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until) {
            // rfind with position 0 matches only at the start, so an empty or partial reply counts
            // as not ready and the poll goes on.
            if (Get(port_, "/health", 500).rfind("HTTP/1.1 200", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // May be called again, as the destructor does after an explicit kill. The guard matters: kill
    // with pid 0 or -1 would signal a whole group of processes. SIGKILL gives the server no chance
    // to flush or close anything, and waitpid returns only when it is gone, so a successor can
    // take the port and the data file.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Forgetting the pid keeps a later call from signalling an unrelated process that has been
        // given the same number.
        pid_ = 0;
    }

private:
    std::string data_;
    int port_;
    pid_t pid_ = 0;
};

// What one device was told: only acknowledged work is owed after a crash.
struct Ledger {
    // Key to value. The device's loop counter is part of each key, so no key is written twice and
    // one value per key is enough.
    std::map<std::string, std::string> writes;
    std::vector<std::string> orders;  // redeemed, own and shared
    int purchases = 0;
    int refusedPurchases = 0;
    // Counted before the call is made, so it includes failed and refused ones.
    int calls = 0;
    // Lowest GJ balance any reply reported. It stays at INT32_MAX when no reply carried one, which
    // passes the check for negative balances.
    int minBalance = INT32_MAX;
};

class GolfServerLoadTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart; removing the folder
        // first clears what an earlier run with the same id left.
        folder_ = std::filesystem::temp_directory_path() /
                  ("golf-server-load-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        data_ = (folder_ / "backend.sqlite").string();
        port_ = FreePort();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Call this only after a server has started: SetUp leaves the folder empty, and parsing a
    // missing file throws.
    std::string ReceiptKey() {
        std::ifstream in(data_ + ".keys");
        std::stringstream ss;
        ss << in.rdbuf();
        return json::parse(ss.str()).at("ReceiptKey").get<std::string>();
    }

    std::filesystem::path folder_;
    std::string data_;
    int port_ = 0;
};

// One device on its own thread, its replies pumped like a main loop.
class Device {
public:
    Device(int port, std::string id) : id_(std::move(id)) {
        HttpBackendSettings http;
        http.port = port;
        http.readTimeoutMs = 5000;
        client_ = std::make_unique<BackendClient>(std::make_shared<HttpBackendTransport>(http),
                                                  queue_.Poster());
    }

    // Makes one call and waits for its reply on the calling thread. `start` receives the success
    // and error callbacks and must pass them to the client. A call without a reply comes back as a
    // ConnectionError, so callers need no separate case for silence.
    template <class T, class Start>
    Outcome<T> Run(Start&& start) {
        bool answered = false;
        Outcome<T> o = RunCall<T>(queue_, std::forward<Start>(start), &answered);
        if (!answered) o.error = BackendError::Make(BackendErrorCode::ConnectionError, "no reply");
        return o;
    }

    bool SignIn() {
        return Run<LoginResult>([&](auto ok, auto err) {
                   client_->LoginWithDeviceId(id_, true, {}, ok, err);
               }).Ok();
    }

    BackendClient& Client() { return *client_; }

private:
    std::string id_;
    // Declared before client_, so it is destroyed after it: the client posts its replies here.
    MainQueue queue_;
    std::unique_ptr<BackendClient> client_;
};

TEST_F(GolfServerLoadTest, NoDoubleGrantNoNegativeBalanceAndEveryAcknowledgedWriteSurvives) {
    ServerProcess server(data_, port_);
    ASSERT_TRUE(server.Start()) << "golf-server did not answer its health check";
    const std::string receiptKey = ReceiptKey();

    std::atomic<bool> stop{false};
    std::vector<std::thread> slow;
    for (int i = 0; i < kSlowPeers; ++i)
        slow.emplace_back([&] { Trickle(port_, stop, std::chrono::milliseconds(2000)); });

    // The health check answers throughout.
    std::atomic<int> healthOk{0}, healthFailed{0};
    std::atomic<int64_t> healthWorstMs{0};
    // Separate from `stop`: this ends the devices and the health probe at the kill, while the slow
    // peers carry on through the restart and the checks.
    std::atomic<bool> killed{false};
    std::thread health([&] {
        while (!stop && !killed) {
            const auto t = Clock::now();
            const bool ok = Get(port_, "/health", 3000).rfind("HTTP/1.1 200", 0) == 0;
            const int64_t ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
            // A probe that was under way at the kill says nothing about the load, so its result is
            // dropped.
            if (killed) break;
            (ok ? healthOk : healthFailed)++;
            // Only this thread writes the value, so reading and then storing it loses no update.
            healthWorstMs = std::max<int64_t>(healthWorstMs, ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    // Sized before the threads start, and each thread touches only its own element, so no lock is
    // needed. The main thread reads them after the joins.
    std::vector<Ledger> ledgers(kDevices);
    std::mutex sharedMutex;
    std::map<std::string, int> sharedWins;  // shared order id -> grants seen
    std::vector<std::thread> devices;
    const auto loadEnd = Clock::now() + kLoad;
    std::atomic<int> signedIn{0};
    for (int d = 0; d < kDevices; ++d)
        devices.emplace_back([&, d] {
            Device dev(port_, "load-device-" + std::to_string(d));
            if (!dev.SignIn()) return;
            ++signedIn;
            Ledger& l = ledgers[d];
            auto note = [&](const std::map<std::string, int>& balances) {
                if (auto it = balances.find("GJ"); it != balances.end())
                    l.minBalance = std::min(l.minBalance, it->second);
            };
            // Cycles through redeem, buy and write. Redeems fall on multiples of three: even ones
            // use the device's own order, odd ones a shared one, so i = 0, 3, 6 give own-d-0,
            // shared-3, own-d-6.
            for (int i = 0; !killed; ++i) {
                ++l.calls;
                if (i % 3 == 0) {
                    // Every device redeems the same shared order at once, and one of its own.
                    const std::string order = i % 2 ? "shared-" + std::to_string(i)
                                                    : "own-" + std::to_string(d) + "-" +
                                                          std::to_string(i);
                    const std::string receipt =
                        json{{"orderId", order}, {"productId", "golf_jewels01"}}.dump();
                    auto r = dev.Run<ReceiptValidationResult>([&](auto ok, auto err) {
                        dev.Client().ValidateReceipt(
                            "google", receipt, Crypto::HmacSha256Hex(receiptKey, receipt), ok, err);
                    });
                    // Losing a shared order is expected for all devices but one, so a refusal is
                    // not recorded as an error here.
                    if (r.Ok()) {
                        l.orders.push_back(order);
                        note(r.value->virtualCurrency);
                        std::lock_guard<std::mutex> lock(sharedMutex);
                        ++sharedWins[order];
                    }
                } else if (i % 3 == 1) {
                    auto r = dev.Run<PurchaseItemResult>([&](auto ok, auto err) {
                        dev.Client().PurchaseItem("Bundle-0000300", "GJ", kBasePrice, "", ok, err);
                    });
                    if (r.Ok()) {
                        ++l.purchases;
                        note(r.value->virtualCurrency);
                    } else if (r.Code() == BackendErrorCode::InsufficientFunds) {
                        // Refusals are part of the plan. From 50 GJ, the first own receipt makes
                        // 140 and a purchase leaves 60; a device that then loses shared-3 cannot
                        // pay 80 at i = 4.
                        ++l.refusedPurchases;
                    }
                } else {
                    const std::string key = "w" + std::to_string(i);
                    const std::string value = std::to_string(d) + ":" + std::to_string(i);
                    auto r = dev.Run<int64_t>([&](auto ok, auto err) {
                        dev.Client().UpdateUserData({{key, value}}, std::nullopt, ok, err);
                    });
                    if (r.Ok()) l.writes[key] = value;
                }
                if (Clock::now() > loadEnd) break;
            }
        });

    // kill -9 while the devices are still writing.
    std::this_thread::sleep_until(loadEnd - std::chrono::milliseconds(300));
    // Must be set before the kill, or the health thread would count the dead server as a failed
    // check.
    killed = true;
    server.Kill();
    for (auto& t : devices) t.join();
    health.join();
    ASSERT_EQ(signedIn, kDevices);

    ServerProcess again(data_, port_);
    ASSERT_TRUE(again.Start()) << "golf-server did not start again on its data";

    int calls = 0, writes = 0, grants = 0, purchases = 0, refused = 0;
    for (int d = 0; d < kDevices; ++d) {
        const Ledger& l = ledgers[d];
        calls += l.calls;
        writes += static_cast<int>(l.writes.size());
        grants += static_cast<int>(l.orders.size());
        purchases += l.purchases;
        refused += l.refusedPurchases;
        EXPECT_GE(l.minBalance, 0) << d;

        // The same id as under load, so this signs in to the account that ledger d describes.
        Device dev(port_, "load-device-" + std::to_string(d));
        ASSERT_TRUE(dev.SignIn());
        auto data = dev.Run<UserDataResult>(
            [&](auto ok, auto err) { dev.Client().GetUserData("", {}, ok, err); });
        ASSERT_TRUE(data.Ok());
        for (const auto& [key, value] : l.writes) {
            auto it = data.value->data.find(key);
            ASSERT_NE(it, data.value->data.end()) << "acknowledged write lost: " << key;
            EXPECT_EQ(it->second.value, value);
        }
        // The balance is what the acknowledged work made it, give or take the
        // one call that was in flight at the kill.
        auto balance = dev.Run<std::map<std::string, int>>(
            [&](auto ok, auto err) { dev.Client().GetUserVirtualCurrency(ok, err); });
        ASSERT_TRUE(balance.Ok());
        const int gj = balance.value->at("GJ");
        // 50 is the balance before any order or purchase. With 3 orders and 2 purchases this is 50
        // + 270 - 160 = 160, and the check below also takes 250 (one more grant) or 80 (one more
        // purchase).
        const int expected = 50 + kReceiptJewels * static_cast<int>(l.orders.size()) -
                             kBasePrice * l.purchases;
        EXPECT_GE(gj, 0);
        EXPECT_TRUE(gj == expected || gj == expected + kReceiptJewels ||
                    gj == expected - kBasePrice)
            << d << ": " << gj << " vs " << expected;
        // A redeemed order stays redeemed.
        for (const auto& order : l.orders) {
            const std::string receipt =
                json{{"orderId", order}, {"productId", "golf_jewels01"}}.dump();
            // Done after the balance was read, so a receipt accepted by mistake could not change
            // the sum checked above. The error code shows that the redemption itself survived, not
            // just its jewels.
            auto r = dev.Run<ReceiptValidationResult>([&](auto ok, auto err) {
                dev.Client().ValidateReceipt("google", receipt,
                                             Crypto::HmacSha256Hex(receiptKey, receipt), ok, err);
            });
            EXPECT_EQ(r.Code(), BackendErrorCode::ReceiptAlreadyUsed) << order;
        }
    }
    // Counts grants over all devices; two devices told they had won the same order would make it
    // 2.
    for (const auto& [order, wins] : sharedWins) EXPECT_EQ(wins, 1) << order;
    stop = true;
    for (auto& t : slow) t.join();

    EXPECT_EQ(healthFailed, 0);
    // Guards against a probe that hardly ran, since zero failures would then mean little. About
    // 3.7 s with 50 ms pauses allows at most some 74 answers.
    EXPECT_GT(healthOk, 10);
    std::printf(
        "load: %d devices, %d slow peers, %d calls in %lld s (%d acknowledged writes, %d grants, "
        "%d purchases, %d refused for funds); health %d answered, %d failed, worst %lld ms\n",
        kDevices, kSlowPeers, calls, static_cast<long long>(kLoad.count()), writes, grants,
        purchases, refused, healthOk.load(), healthFailed.load(),
        static_cast<long long>(healthWorstMs.load()));
}

}  // namespace
}  // namespace BackendTest
