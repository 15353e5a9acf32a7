// What hostile callers send: nesting that would overflow the stack, forged
// signatures, sockets that trickle, names cut inside a character.
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/common/BackendFixture.h"
#include "tests/common/RawHttp.h"

namespace BackendTest {
namespace {

using nlohmann::json;

std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

class BackendHardeningTest : public BackendFixture {
protected:
    BackendCall Call(const std::string& op, const std::string& ticket, const std::string& body) {
        return BackendCall{op, ticket, body};
    }
    std::string Ticket(const std::string& device) {
        auto r = Raw(Call("LoginWithDeviceId", "",
                          json{{"DeviceId", device}, {"CreateAccount", true}}.dump()));
        EXPECT_EQ(r.httpStatus, 200) << r.body;
        return json::parse(r.body).value("SessionTicket", "");
    }
};

TEST_P(BackendHardeningTest, DeepNestingIsRefusedBeforeAnythingRecursesOverIt) {
    StartService();
    const std::string ticket = Ticket("device-deep");
    const std::string deep = Nested(150000);
    const BackendCall calls[] = {
        Call("ExecuteCloudFunction", ticket,
             R"({"FunctionName":"TimerSync_0115","FunctionParameter":{"a":)" + deep + "}}"),
        Call("UpdateUserData", ticket, R"({"Data":{"k":)" + deep + "}}"),
        Call("LoginWithDeviceId", "", R"({"DeviceId":"d","InfoRequest":)" + deep + "}"),
        // Brackets inside strings are text, not nesting.
        Call("UpdateUserData", ticket,
             json{{"Data", {{"k", std::string(60000, '[')}}}}.dump()),
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        BackendReply r = Raw(calls[i]);
        if (i + 1 < std::size(calls)) {
            EXPECT_EQ(r.httpStatus, 400) << i;
            EXPECT_EQ(json::parse(r.body).value("Error", ""), "InvalidParams") << i;
        } else {
            EXPECT_EQ(r.httpStatus, 200) << r.body;
        }
    }
    EXPECT_EQ(Raw(Call("GetUserData", ticket, "{}")).httpStatus, 200);
}

// A login whose InfoRequest holds members of the wrong kind is the caller's
// fault, and creates no account.
TEST_P(BackendHardeningTest, AMalformedInfoRequestIsAnInvalidArgument) {
    StartService();
    const char* infos[] = {
        R"({"GetTitleData":"yes"})",
        R"({"TitleDataKeys":"Shop"})",
        R"({"GetTitleData":true,"TitleDataKeys":[1,2]})",
        R"({"GetAccountInfo":1})",
    };
    for (const char* info : infos) {
        SCOPED_TRACE(info);
        const std::string body =
            std::string(R"({"DeviceId":"device-info","CreateAccount":true,"InfoRequest":)") +
            info + "}";
        BackendReply r = Raw(Call("LoginWithDeviceId", "", body));
        EXPECT_EQ(r.httpStatus, 400) << r.body;
        EXPECT_EQ(json::parse(r.body).value("Error", ""), "InvalidParams") << r.body;
    }
    BackendReply none = Raw(Call("LoginWithDeviceId", "", R"({"DeviceId":"device-info"})"));
    EXPECT_EQ(json::parse(none.body).value("Error", ""), "AccountNotFound") << none.body;
    BackendReply ok = Raw(Call("LoginWithDeviceId", "",
                               R"({"DeviceId":"device-info","CreateAccount":true,)"
                               R"("InfoRequest":{"GetTitleData":true,"TitleDataKeys":["x"]}})"));
    EXPECT_EQ(ok.httpStatus, 200) << ok.body;
}

TEST_P(BackendHardeningTest, ADeepSeedFileIsRefusedAtStart) {
    const auto seed = folder_ / "seed";
    std::filesystem::copy(settings.contentFolder, seed);
    std::ofstream(seed / "titledata.json", std::ios::trunc) << R"({"Data":)" << Nested(100000)
                                                            << "}";
    settings.contentFolder = seed.string();
    std::string error;
    EXPECT_FALSE(TryStartService(&error));
    EXPECT_NE(error.find("nests too deep"), std::string::npos) << error;
}

// A reply from a hostile server is refused by the client, not recursed over.
TEST_P(BackendHardeningTest, ADeepReplyIsABadReply) {
    class DeepServer : public IBackendTransport {
    public:
        void Send(BackendCall, std::function<void(BackendReply)> done) override {
            done(BackendReply{200, R"({"FunctionName":"x","FunctionResult":)" + Nested(150000) + "}",
                              ""});
        }
    };
    BackendClient client(std::make_shared<DeepServer>(), queue.Poster());
    auto r = Run<CloudFunctionResult>(
        [&](auto ok, auto err) { client.ExecuteCloudFunction("x", "", std::nullopt, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::BadReply);
}

TEST_P(BackendHardeningTest, SigningKeysAreTheServersOwnAndSurviveARestart) {
    StartService();
    const std::string keyFile = settings.dataFile + ".keys";
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string token = service->MakeIdentityToken("social", "friend-9");

    RestartService();
    EXPECT_EQ(service->MakeIdentityToken("social", "friend-9"), token);
    BackendClient& c = NewClient();
    EXPECT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    c.LoginWithSocialToken(token, true, {}, ok, err);
                }).Ok());

    // Another data folder has other keys; a key file others may read is refused.
    BackendServiceSettings other = settings;
    other.dataFile = (folder_ / "other.sqlite").string();
    BackendService second(other);
    ASSERT_TRUE(second.Start());
    EXPECT_NE(second.MakeIdentityToken("social", "friend-9"), token);
    ::chmod(keyFile.c_str(), 0644);
    std::string error;
    EXPECT_FALSE(TryStartService(&error));
    EXPECT_NE(error.find("read by others"), std::string::npos) << error;
}

TEST_P(BackendHardeningTest, ANameCutInsideACharacterIsAnsweredCleanly) {
    StartService();
    const std::string ticket = Ticket("device-utf8");
    // 63 bytes and a two-byte character: a cut at byte 64 would split it.
    const std::string name = std::string(63, 'a') + "\xC3\xA9" + "zz";
    BackendReply r = Raw(Call("ExecuteCloudFunction", ticket, json{{"FunctionName", name}}.dump()));
    EXPECT_EQ(r.httpStatus, 404) << r.body;
    json body = json::parse(r.body);  // valid UTF-8, or this throws
    EXPECT_EQ(body.value("Error", ""), "FunctionNotFound") << r.body;
    EXPECT_EQ(body.value("Message", ""), "no cloud function " + std::string(63, 'a'));
    // An operation name is cut the same way (in-process callers send any text).
    r = Raw(Call(std::string(63, 'b') + "\xE2\x82\xAC", "", "{}"));
    EXPECT_EQ(r.httpStatus, 404);
    if (GetParam() == Path::InProcess) {
        EXPECT_TRUE(json::accept(r.body)) << r.body;
    }
}

class BackendSlowPeerTest : public BackendHardeningTest {};

TEST_P(BackendSlowPeerTest, TricklingPeersCannotStarveTheServer) {
    httpSettings.workers = 4;
    httpSettings.requestDeadlineMs = 600;
    httpSettings.idleKeepAliveMs = 600;
    StartService();
    // Twice as many peers as workers, each sending one header line every 100 ms.
    std::atomic<bool> stop{false};
    std::vector<std::thread> peers;
    for (int i = 0; i < 8; ++i)
        peers.emplace_back([&, port = HttpPort()] {
            Trickle(port, stop, std::chrono::milliseconds(100));
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 5; ++i) {
        const std::string answer = Get(HttpPort(), "/health", 3000);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << i << ": " << answer;
        // The library's own exception text never travels in a header.
        EXPECT_EQ(answer.find("EXCEPTION_WHAT"), std::string::npos);
    }
    stop = true;
    for (auto& t : peers) t.join();
}

// A device keeps its connection: far more than the library's default of 5
// requests go over one socket.
TEST_P(BackendSlowPeerTest, OneConnectionCarriesManyRequests) {
    StartService();
    const int fd = Connect(HttpPort());
    ASSERT_GE(fd, 0);
    constexpr int kRequests = 50;
    std::string got;
    int answers = 0;
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(SendText(fd, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n")) << i;
        // Each answer ends with its two-byte body "ok".
        while (got.find("\r\n\r\nok") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            ASSERT_GT(::poll(&p, 1, 3000), 0) << "no answer to request " << i;
            char buf[512];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            ASSERT_GT(n, 0) << "connection closed after " << answers << " answers";
            got.append(buf, static_cast<size_t>(n));
        }
        EXPECT_EQ(got.find("Connection: close"), std::string::npos) << i;
        got.erase(0, got.find("\r\n\r\nok") + 6);
        ++answers;
    }
    ::close(fd);
    EXPECT_EQ(answers, kRequests);
}

// Answers are gathered and sent whole, yet what the server says before it
// reads on reaches the peer first: a peer that asks leave to send its body
// hears "100 Continue" before it sends, then its answer.
TEST_P(BackendSlowPeerTest, APeerThatAsksToContinueIsToldBeforeItSendsItsBody) {
    StartService();
    const int fd = Connect(HttpPort());
    ASSERT_GE(fd, 0);
    const std::string body = json{{"DeviceId", "continue-device"}, {"CreateAccount", true}}.dump();
    ASSERT_TRUE(SendText(fd, "POST /api/LoginWithDeviceId HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/json\r\nExpect: 100-continue\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
    // Reads until the text holds `end`, for at most two seconds.
    std::string got;
    const auto readUntil = [&](const std::string& end) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.find(end) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[1024];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
    };
    readUntil("\r\n\r\n");
    EXPECT_EQ(got.rfind("HTTP/1.1 100", 0), 0u) << got;
    got.clear();
    ASSERT_TRUE(SendText(fd, body));
    readUntil("SessionTicket");
    ::close(fd);
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
    EXPECT_NE(got.find("SessionTicket"), std::string::npos) << got;
}

// Requests sent in one piece are written as one group: each still gets its
// own answer, in the order sent, and a refused one spoils none of the others.
TEST_P(BackendSlowPeerTest, RequestsSentTogetherAreAnsweredEachInTurn) {
    StartService();
    const int fd = Connect(HttpPort());
    ASSERT_GE(fd, 0);
    const auto post = [](const std::string& op, const std::string& body) {
        return "POST /api/" + op + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const auto login = [&](const std::string& device) {
        return post("LoginWithDeviceId", json{{"DeviceId", device}, {"CreateAccount", true}}.dump());
    };
    ASSERT_TRUE(SendText(fd, login("together-1") + "GET /health HTTP/1.1\r\nHost: x\r\n\r\n" +
                                 post("NoSuchOperation", "{}") +
                                 post("LoginWithDeviceId", "not json") + login("together-2")));
    // Each answer is cut off by its length.
    std::string got;
    std::vector<std::pair<std::string, std::string>> answers;  // status line, body
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answers.size() < 5 && std::chrono::steady_clock::now() < until) {
        const size_t end = got.find("\r\n\r\n");
        const size_t at = got.find("Content-Length: ");
        if (end != std::string::npos && at < end) {
            const size_t length = std::stoul(got.substr(at + 16));
            if (got.size() >= end + 4 + length) {
                answers.emplace_back(got.substr(0, got.find("\r\n")), got.substr(end + 4, length));
                got.erase(0, end + 4 + length);
                continue;
            }
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    ASSERT_EQ(answers.size(), 5u) << got;
    EXPECT_EQ(answers[0].first, "HTTP/1.1 200 OK");
    EXPECT_EQ(answers[1].second, "ok");
    EXPECT_NE(answers[2].second.find("UnknownOperation"), std::string::npos) << answers[2].second;
    EXPECT_NE(answers[3].second.find("InvalidParams"), std::string::npos) << answers[3].second;
    EXPECT_EQ(answers[4].first, "HTTP/1.1 200 OK");
    const json first = json::parse(answers[0].second), last = json::parse(answers[4].second);
    EXPECT_NE(first.value("PlayerId", ""), "");
    EXPECT_NE(first.value("PlayerId", ""), last.value("PlayerId", ""));
    // Both accounts were kept.
    EXPECT_EQ(Raw(Call("GetAccountInfo", first.value("SessionTicket", ""), "{}")).httpStatus, 200);
    EXPECT_EQ(Raw(Call("GetAccountInfo", last.value("SessionTicket", ""), "{}")).httpStatus, 200);
}

// The server lets an idle connection go; the game's next call goes over a new one.
TEST_P(BackendSlowPeerTest, ACallAfterTheServerDroppedAnIdleConnectionIsAnswered) {
    httpSettings.idleKeepAliveMs = 100;
    StartService();
    BackendClient& c = SignedInClient("idle-device");
    for (int i = 0; i < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        auto info = Run<AccountInfo>([&](auto ok, auto err) { c.GetAccountInfo(ok, err); });
        EXPECT_TRUE(info.Ok()) << i << ": " << (info.error ? info.error->ErrorReport() : "");
    }
}

// Calls the service was making when the server was told to stop were kept:
// their callers hear so before the connections close, instead of taking a
// kept write for a lost one.
TEST_P(BackendSlowPeerTest, CallsInFlightWhenTheServerStopsAreStillAnswered) {
    // Each call of the function waits until it is let go, in the order they came.
    std::mutex m;
    std::condition_variable cv;
    int entered = 0, released = 0;
    beforeStart = [&](BackendService& s) {
        s.Functions().Register("TestHold", [&](CloudContext& ctx, const json&) -> json {
            std::unique_lock<std::mutex> lock(m);
            const int mine = ++entered;
            ctx.SetUserValue("Held" + std::to_string(mine), "yes", DataPermission::Private);
            cv.notify_all();
            cv.wait(lock, [&] { return released >= mine; });
            return json{{"held", mine}};
        });
    };
    StartService();
    const std::string ticket = Ticket("stop-device");
    auto server = std::make_unique<BackendHttpServer>(service);
    ASSERT_TRUE(server->Start("127.0.0.1", 0));
    const std::string body =
        json{{"FunctionName", "TestHold"}, {"FunctionParameter", json::object()}}.dump();
    const std::string request = "POST /api/ExecuteCloudFunction HTTP/1.1\r\nHost: x\r\n"
                                "X-Session-Ticket: " + ticket + "\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    const auto waitEntered = [&](int n) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return entered >= n; });
    };
    const auto release = [&](int n) {
        std::lock_guard<std::mutex> lock(m);
        released = n;
        cv.notify_all();
    };
    // The first call holds the service; two more come meanwhile and go in
    // together once it is let go, the second of them held while the server stops.
    std::vector<int> fds;
    for (int i = 0; i < 3; ++i) {
        fds.push_back(Connect(server->Port()));
        ASSERT_GE(fds.back(), 0);
    }
    // Each connection is taken in before the first call holds the loop.
    ASSERT_EQ(Get(server->Port(), "/health", 3000).rfind("HTTP/1.1 200", 0), 0u);
    for (size_t i = 0; i < fds.size(); ++i) {
        ASSERT_TRUE(SendText(fds[i], request));
        if (i == 0) {
            ASSERT_TRUE(waitEntered(1));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release(1);
    ASSERT_TRUE(waitEntered(2));
    std::thread stopper([&] { server->Stop(); });
    // The serving loop is gone; the calls still run.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    release(3);
    stopper.join();
    for (size_t i = 0; i < fds.size(); ++i) {
        std::string got;
        for (;;) {
            pollfd p{fds[i], POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            char buf[1024];
            const ssize_t n = ::recv(fds[i], buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        ::close(fds[i]);
        EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << i << ": " << got;
        EXPECT_NE(got.find("\"held\":"), std::string::npos) << i << ": " << got;
    }
    // What they were told is what was kept.
    const BackendReply data = service->Handle({"GetUserData", ticket, "{}"});
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(data.body.find("Held" + std::to_string(i)), std::string::npos) << data.body;
}

INSTANTIATE_TEST_SUITE_P(Paths, BackendHardeningTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);
INSTANTIATE_TEST_SUITE_P(Paths, BackendSlowPeerTest, testing::Values(Path::Http), PathName);

}  // namespace
}  // namespace BackendTest
