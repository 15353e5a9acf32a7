// The HTTP server under pressure: no file handles left, a peer that asks for
// answers and reads none, a request body past the limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "tests/common/BackendFixture.h"
#include "tests/common/RawHttp.h"

namespace BackendTest {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The CPU time all of the process's threads have used.
std::chrono::nanoseconds ProcessCpu() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The CPU the process uses while `wait` passes, as a share of one core.
double CpuShareOver(std::chrono::milliseconds wait) {
    const auto cpu = ProcessCpu();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(wait);
    const auto wall = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double>(ProcessCpu() - cpu).count() /
           std::chrono::duration<double>(wall).count();
}

// Sends one request on an open connection and reads one whole answer (cut off
// by its length); "" when none came within the time.
std::string Ask(int fd, const std::string& request, std::chrono::milliseconds within) {
    if (!SendText(fd, request)) return "";
    std::string got;
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        const size_t end = got.find("\r\n\r\n");
        const size_t at = got.find("Content-Length: ");
        if (end != std::string::npos && at < end &&
            got.size() >= end + 4 + std::stoul(got.substr(at + 16)))
            return got;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return "";
}

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

class BackendHttpPressureTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        httpSettings.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logged_.push_back(line);
        };
    }
    std::vector<std::string> Logged() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return logged_;
    }

private:
    std::mutex logMutex_;
    std::vector<std::string> logged_;
};

// Takes every file handle the process may still open, and gives them back.
class HandleHog {
public:
    HandleHog() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit low = old_;
        low.rlim_cur = std::min<rlim_t>(old_.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) held_.push_back(fd);
    }
    ~HandleHog() { Release(); }
    void Release() {
        for (int fd : held_) ::close(fd);
        held_.clear();
        ::setrlimit(RLIMIT_NOFILE, &old_);
    }
    size_t Held() const { return held_.size(); }

private:
    rlimit old_{};
    std::vector<int> held_;
};

// With no handle left for a new connection the server neither spins nor
// drops the peer: it serves the connections it has, says so once, and takes
// the waiting peer in once handles are free again.
TEST_P(BackendHttpPressureTest, OutOfHandlesTheServerWaitsWithoutSpinning) {
    StartService();
    const int open = Connect(HttpPort());
    ASSERT_GE(open, 0);
    ASSERT_EQ(Ask(open, kHealth, 3s).rfind("HTTP/1.1 200", 0), 0u);
    // The waiting peer's socket is made while there are handles for it.
    const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(waiting, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(HttpPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    HandleHog hog;
    ASSERT_GT(hog.Held(), 0u);
    // The kernel completes the connection; the server has no handle to take it.
    ASSERT_EQ(::connect(waiting, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_TRUE(SendText(waiting, kHealth));
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(CpuShareOver(600ms), 0.3) << "the server spins while it cannot accept";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(open, kHealth, 3s).rfind("HTTP/1.1 200", 0), 0u) << i;
    const auto logged = Logged();
    EXPECT_EQ(logged.size(), 1u);
    for (const auto& line : logged) EXPECT_NE(line.find("file handles"), std::string::npos) << line;

    hog.Release();
    std::string answer = Ask(waiting, "", 5s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    // New peers are taken in as before.
    EXPECT_EQ(Get(HttpPort(), "/health", 3000).rfind("HTTP/1.1 200", 0), 0u);
    ::close(waiting);
    ::close(open);
}

// A peer that asks for picture after picture and reads none costs the server
// no CPU while it waits, and other peers are answered meanwhile.
TEST_P(BackendHttpPressureTest, APeerThatReadsNothingHoldsUpNoOne) {
    StartService();
    const int greedy = Connect(HttpPort());
    ASSERT_GE(greedy, 0);
    const int other = Connect(HttpPort());
    ASSERT_GE(other, 0);
    // The pictures are drawn once, for a peer that reads them; drawing is
    // work the server does for a reader too.
    std::string requests;
    for (int i = 0; i < 16; ++i) {
        const std::string request =
            "GET /pictures/golfer-" + std::to_string(i + 1) + ".png HTTP/1.1\r\nHost: x\r\n\r\n";
        ASSERT_EQ(Ask(other, request, 5s).rfind("HTTP/1.1 200", 0), 0u) << i;
        requests += request;
    }
    ::fcntl(greedy, F_SETFL, ::fcntl(greedy, F_GETFL) | O_NONBLOCK);
    // Sends requests for as long as the server takes them in, then some more.
    std::atomic<bool> stop{false};
    std::atomic<size_t> sentBytes{0};
    std::thread sender([&] {
        size_t at = 0;
        while (!stop) {
            const ssize_t n =
                ::send(greedy, requests.data() + at, requests.size() - at, MSG_NOSIGNAL);
            if (n > 0) {
                at = (at + static_cast<size_t>(n)) % requests.size();
                sentBytes += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                std::this_thread::sleep_for(5ms);
            } else {
                return;
            }
        }
    });
    // Until the server has taken none of the peer's requests in for a second.
    for (size_t last = 0, still = 0, rounds = 0; still < 5 && rounds < 75; ++rounds) {
        std::this_thread::sleep_for(200ms);
        still = sentBytes == last ? still + 1 : 0;
        last = sentBytes;
    }
    EXPECT_LT(CpuShareOver(600ms), 0.3) << "the server spins over a peer that reads nothing";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Ask(other, kHealth, 1s).rfind("HTTP/1.1 200", 0), 0u) << i;
        const std::string picture =
            Ask(other, "GET /pictures/golfer-3.png HTTP/1.1\r\nHost: x\r\n\r\n", 1s);
        EXPECT_EQ(picture.rfind("HTTP/1.1 200", 0), 0u) << i;
    }
    ::close(other);
    stop = true;
    sender.join();
    ::close(greedy);
}

// Pictures asked for all at once are drawn a few at a time between other
// peers' requests.
TEST_P(BackendHttpPressureTest, ManyPicturesAskedAtOnceHoldUpNoOne) {
    StartService();
    const int many = Connect(HttpPort());
    const int other = Connect(HttpPort());
    ASSERT_GE(many, 0);
    ASSERT_GE(other, 0);
    ASSERT_EQ(Ask(other, kHealth, 3s).rfind("HTTP/1.1 200", 0), 0u);
    std::string requests;
    for (int i = 0; i < 400; ++i)
        requests +=
            "GET /pictures/golfer-" + std::to_string(7000 + i) + ".png HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(SendText(many, requests));
    std::this_thread::sleep_for(20ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(other, kHealth, 10s).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms)
        << "one peer's pictures held up another's request";
    ::close(many);
    ::close(other);
}

// A body past the server's limit is answered "too large" before it is all
// sent; the caller hears that answer, not a failed send.
TEST_P(BackendHttpPressureTest, ABodyPastTheLimitIsAnsweredTooLarge) {
    httpSettings.maxBodyBytes = 64 * 1024;
    StartService();
    // One transport throughout: after a refused call its next one goes through.
    const auto transport = NewTransport();
    struct Case {
        size_t padding;
        int status;
    };
    const Case cases[] = {
        {httpSettings.maxBodyBytes, 413},
        {0, 200},
        {4u << 20, 413},
        {0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding);
        json body{{"DeviceId", "large-body"}, {"CreateAccount", true}};
        if (c.padding > 0) body["Pad"] = std::string(c.padding, 'x');
        const BackendReply r = SendThrough(*transport, {"LoginWithDeviceId", "", body.dump()});
        EXPECT_EQ(r.httpStatus, c.status) << r.transportError;
        EXPECT_EQ(r.transportError, "");
        if (c.status == 413) {
            EXPECT_EQ(json::parse(r.body, nullptr, false).value("Error", ""), "RequestTooLarge")
                << r.body;
        }
    }
    // The game's client hears why.
    BackendClient& client = NewClient();
    auto login = Run<LoginResult>([&](auto ok, auto err) {
        LoginInfoRequest info;
        client.LoginWithDeviceId(std::string(1u << 20, 'd'), true, info, ok, err);
    });
    EXPECT_EQ(login.Code(), BackendErrorCode::RequestTooLarge);
}

INSTANTIATE_TEST_SUITE_P(Paths, BackendHttpPressureTest, testing::Values(Path::Http), PathName);

}  // namespace
}  // namespace BackendTest
