/*
 * Drives CurlHttpClient against local servers over real sockets and checks that each outcome maps
 * to its own HttpError. A reply with an error status still counts as an answer; timeouts, size
 * limits, failed connections and certificate failures are errors. Send blocks for its response,
 * while SendAsync hands its callback to a poster, backed here by a queue that the test drains on
 * its own thread. The server's hit counts show whether a request got through.
 */
#include "services/http/CurlHttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/common/FixtureServer.h"
#include "tests/common/TestCertificates.h"

using namespace Services;
using namespace Services::Testing;

namespace {

// Stands in for a World's main-thread dispatcher.
class MainQueue {
public:
    // The returned function may be called from another thread, hence the lock. It captures this
    // queue by pointer, so the queue must outlive whoever holds the poster.
    HttpClient::Poster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
            cv_.notify_all();
        };
    }
    // Runs posted functions on this thread until `done` or the bound runs out.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds bound) {
        // One fixed end for the whole run, so a stream of posted functions cannot extend the
        // bound. It limits the waiting and does not interrupt a function already running.
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            std::unique_lock lock(mutex_);
            // When time runs out with nothing queued, the condition is asked once more, so a late
            // success still counts.
            if (!cv_.wait_until(lock, end, [&] { return !queue_.empty(); })) return done();
            auto fn = std::move(queue_.front());
            queue_.pop_front();
            // Released before the call, because a posted function may post again and would
            // deadlock on this non-recursive mutex.
            lock.unlock();
            fn();
        }
        return true;
    }
    size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
};

HttpRequest Get(const std::string& url, float timeout = 5.0f) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeout;
    return r;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its server.
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // Declared before the client, so it is destroyed after it and the client never outlives its
    // server.
    FixtureServer server;
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, GetReturnsStatusBodyAndHeadersAndSendsHeaders) {
    server.Route("/hello", [](const FixtureRequest& req) {
        FixtureReply r;
        // The target holds the query as well, although the route was matched on "/hello" alone.
        r.body = "hi " + req.Header("X-Who") + " " + req.target;
        r.headers = {{"X-Answer", "42"}};
        return r;
    });
    HttpRequest req = Get(server.BaseUrl() + "/hello?a=1");
    req.headers = {{"X-Who", "golfer"}};
    HttpResponse res = client.Send(req);
    EXPECT_TRUE(res.Ok()) << res.errorText;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "hi golfer /hello?a=1");
    // The server sent "X-Answer"; the lookup must ignore case, as HTTP header names do.
    EXPECT_EQ(res.Header("x-answer"), "42");
    EXPECT_EQ(res.error, HttpError::None);
}

TEST_F(CurlHttpClientTest, PostAndCustomMethodsCarryTheirBody) {
    server.Route("/echo", [](const FixtureRequest& req) {
        FixtureReply r;
        r.body = req.method + ":" + req.body;
        return r;
    });
    struct Case {
        const char* method;
        std::string body;
        const char* expected;
    };
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a". The last check here uses it to show that bodies are sent by length.
    std::string binary("a\0b", 3);
    for (const Case& c : {Case{"POST", "x=1&y=2", "POST:x=1&y=2"}, Case{"PUT", "put", "PUT:put"},
                          Case{"POST", "", "POST:"}}) {
        HttpRequest req = Get(server.BaseUrl() + "/echo");
        req.method = c.method;
        req.body = c.body;
        HttpResponse res = client.Send(req);
        EXPECT_EQ(res.body, c.expected) << c.method;
    }
    HttpRequest req = Get(server.BaseUrl() + "/echo");
    req.method = "POST";
    req.body = binary;
    EXPECT_EQ(client.Send(req).body, "POST:" + binary);
}

TEST_F(CurlHttpClientTest, ErrorStatusesAreAnswersNotTransportErrors) {
    server.Route("/500", TextReply(500, "boom"));
    // No route is set for "/missing", so the server answers 404 by itself.
    for (auto [path, status] : {std::pair{"/missing", 404}, std::pair{"/500", 500}}) {
        HttpResponse res = client.Send(Get(server.BaseUrl() + path));
        EXPECT_EQ(res.error, HttpError::None) << path;
        EXPECT_EQ(res.status, status);
        EXPECT_FALSE(res.Ok());
    }
}

TEST_F(CurlHttpClientTest, SlowServerEndsInTimeout) {
    FixtureReply slow;
    slow.body = "late";
    // Far longer than the 0.2-second limit below, so the timeout is certain to come first.
    slow.delayMs = 10000;
    server.Route("/slow", slow);
    HttpResponse res = client.Send(Get(server.BaseUrl() + "/slow", 0.2f));
    EXPECT_EQ(res.error, HttpError::Timeout) << res.errorText;
    EXPECT_EQ(res.status, 0);
    EXPECT_TRUE(res.body.empty());
}

TEST_F(CurlHttpClientTest, ResponseSizeCapIsEnforced) {
    server.Route("/big", TextReply(200, std::string(5000, 'x')));
    struct Case {
        size_t cap;
        HttpError expected;
    };
    // The cap is inclusive: 5000 bytes pass under a cap of 5000 and fail under 4999. A reply over
    // the cap is dropped whole, not cut to fit, so a caller cannot mistake a part for the answer.
    for (const Case& c : {Case{5000, HttpError::None}, Case{4999, HttpError::TooLarge},
                          Case{10, HttpError::TooLarge}}) {
        HttpRequest req = Get(server.BaseUrl() + "/big");
        req.maxResponseBytes = c.cap;
        HttpResponse res = client.Send(req);
        EXPECT_EQ(res.error, c.expected) << c.cap;
        if (c.expected != HttpError::None) {
            EXPECT_TRUE(res.body.empty());
        }
    }
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsAConnectError) {
    // Started and stopped just to obtain a port on which nothing listens any more.
    FixtureServer gone;
    ASSERT_TRUE(gone.Start());
    std::string url = gone.BaseUrl() + "/";
    gone.Stop();
    HttpResponse res = client.Send(Get(url));
    EXPECT_EQ(res.error, HttpError::Connect) << res.errorText;
}

TEST_F(CurlHttpClientTest, RejectsBadRequestsBeforeSending) {
    struct Case {
        const char* what;
        HttpRequest req;
    };
    HttpRequest injected = Get(server.BaseUrl() + "/x");
    // A line break ends a header in HTTP, so this value would add a second header of its own. The
    // colon in the next name would likewise move the point where name and value split.
    injected.headers = {{"X-A", "1\r\nX-Injected: 2"}};
    HttpRequest badName = Get(server.BaseUrl() + "/x");
    badName.headers = {{"X:A", "1"}};
    // libcurl can read local files through this scheme, so the client has to turn it away itself.
    HttpRequest fileUrl = Get("file:///etc/hostname");
    HttpRequest empty = Get("");
    for (const Case& c :
         {Case{"header value with line break", injected}, Case{"header name with colon", badName},
          Case{"file scheme", fileUrl}, Case{"empty url", empty}}) {
        HttpResponse res = client.Send(c.req);
        EXPECT_EQ(res.error, HttpError::Other) << c.what;
        EXPECT_EQ(res.status, 0) << c.what;
    }
    // The two header cases point at this server, so zero hits shows they were stopped before being
    // sent.
    EXPECT_EQ(server.HitCount("/x"), 0u);
}

TEST_F(CurlHttpClientTest, AsyncAnswerArrivesThroughThePoster) {
    server.Route("/a", TextReply(200, "async"));
    MainQueue main;
    std::atomic<bool> called{false};
    std::thread::id calledOn;
    HttpResponse got;
    client.SendAsync(Get(server.BaseUrl() + "/a"), main.Poster(), [&](HttpResponse r) {
        calledOn = std::this_thread::get_id();
        got = std::move(r);
        called = true;
    });
    // Holds even if the reply is already in, because the callback waits in the queue until
    // RunUntil takes it.
    EXPECT_FALSE(called.load());  // never inside the call
    ASSERT_TRUE(main.RunUntil([&] { return called.load(); }, std::chrono::seconds(10)));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(got.body, "async");
}

TEST_F(CurlHttpClientTest, SendIsSafeFromManyThreads) {
    server.Route("/n", [](const FixtureRequest& req) { return TextReply(200, req.target); });
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                // Thread and index make each target unique, and the server echoes it, so a
                // response handed to the wrong caller fails the comparison. Six threads with five
                // requests each give the 30 expected below.
                std::string target = "/n?t=" + std::to_string(t) + "&i=" + std::to_string(i);
                HttpResponse r = client.Send(Get(server.BaseUrl() + target));
                if (r.Ok() && r.body == target) ++good;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 30);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientCancelsAndDropsCallbacks) {
    FixtureReply slow;
    slow.delayMs = 20000;
    server.Route("/hang", slow);
    MainQueue main;
    bool called = false;
    {
        // Lives in an inner scope so that its destructor runs while the request is still open: the
        // server holds its reply for 20 seconds and the client would wait 30.
        CurlHttpClient local;
        local.SendAsync(Get(server.BaseUrl() + "/hang", 30.0f), main.Poster(),
                        [&](HttpResponse) { called = true; });
        // Make sure the request has reached the server before closing.
        for (int i = 0; i < 2000 && server.HitCount("/hang") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Without a request in flight, the checks after the scope would pass without testing
        // cancellation.
        ASSERT_EQ(server.HitCount("/hang"), 1u);
    }
    // Pending shows a callback that was posted but not run, and the flag shows one called
    // directly; neither may happen.
    EXPECT_EQ(main.Pending(), 0u);
    EXPECT_FALSE(called);
}

class CurlHttpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time from sharing, or deleting, each
        // other's certificates.
        folder = (std::filesystem::temp_directory_path() /
                  ("golf-http-certs-" + std::to_string(::getpid())))
                     .string();
        // Created once for the suite and shared; SetUp then checks before each test that the set
        // is usable.
        certs = TestCertificates::Create(folder);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
    void SetUp() override { ASSERT_TRUE(certs.Valid()); }

    static inline std::string folder;
    static inline TestCertificates certs;
    CurlHttpClient client;
};

TEST_F(CurlHttpsTest, PeerAndHostAreVerified) {
    struct Case {
        const char* what;
        std::string cert, key;
        bool useCa;
        bool viaLocalhost;
        HttpError expected;
    };
    const Case cases[] = {
        {"trusted CA, IP", certs.serverCert, certs.serverKey, true, false, HttpError::None},
        {"trusted CA, host name", certs.serverCert, certs.serverKey, true, true, HttpError::None},
        {"system store does not know the CA", certs.serverCert, certs.serverKey, false, false,
         HttpError::Tls},
        {"certificate for another host", certs.otherHostCert, certs.otherHostKey, true, false,
         HttpError::Tls},
        {"self-signed peer", certs.selfSignedCert, certs.selfSignedKey, true, false,
         HttpError::Tls},
    };
    for (const Case& c : cases) {
        // The certificate is fixed at construction, so each case needs a server of its own.
        FixtureServer server(c.cert, c.key);
        ASSERT_TRUE(server.Start()) << c.what;
        server.Route("/s", TextReply(200, "secure"));
        HttpRequest req = Get((c.viaLocalhost ? server.LocalhostUrl() : server.BaseUrl()) + "/s");
        // Without a caFile the system's store decides, and it does not know the CA made for this
        // test.
        if (c.useCa) req.caFile = certs.caFile;
        HttpResponse res = client.Send(req);
        EXPECT_EQ(res.error, c.expected) << c.what << ": " << res.errorText;
        if (c.expected == HttpError::None) {
            EXPECT_EQ(res.body, "secure") << c.what;
        } else {
            // The handshake fails before any HTTP is sent, so a rejected peer never sees the
            // request.
            EXPECT_EQ(server.HitCount("/s"), 0u) << c.what;
        }
    }
}

}  // namespace

// A host name that is not found, and a connection the server closes after
// taking the request, each have their own error.
TEST_F(CurlHttpClientTest, ANameNotFoundAndADroppedConnectionAreTold) {
    // The .invalid top-level domain is reserved and never resolves, so the result does not depend
    // on real hosts.
    HttpResponse res = client.Send(Get("http://no-such-host.invalid/"));
    EXPECT_EQ(res.error, HttpError::Resolve) << res.errorText;

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays zero from the initializer, so the system picks a free one, which getsockname
    // reads back for the URL.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    // A raw socket is used because the peer must hang up without a reply. The socket already
    // listens, so the client can connect even before this thread reaches accept.
    std::thread peer([listener] {
        const int fd = ::accept(listener, nullptr, nullptr);
        char buf[1024];
        (void)!::recv(fd, buf, sizeof buf, 0);  // the request arrives, no answer goes back
        ::close(fd);
    });
    res = client.Send(Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
    // Waits for the peer to finish before the listener it uses is closed.
    peer.join();
    ::close(listener);
    EXPECT_EQ(res.error, HttpError::Dropped) << res.errorText;
}
