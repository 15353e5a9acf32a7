/*
 * Runs relay clients either against an in-process service on a virtual clock or against a spawned
 * server process, behind one parameterised fixture. SetUp builds the relay for the current path
 * and NewDevice attaches clients to it. Round then drives everything: it polls the clients, runs
 * the callbacks they posted to the shared inbox and lets time pass. Posted callbacks run nowhere
 * else, so a test has to pump rounds, directly or through the blocking helpers, before it can see
 * an answer.
 */
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/relay/LocalRelay.h"
#include "services/relay/RelayClient.h"
#include "services/relay/RelaySettings.h"

extern char** environ;

// The two ways a device reaches the relay: the embedded service on a virtual
// clock, and a relay server in another process over UDP on 127.0.0.1 on the
// real clock. Tests written against this run unchanged through both.
namespace RelayTest {

using namespace Services;

enum class Path { InProcess, Loopback };

// Has the signature gtest expects of a parameter name generator. The result becomes part of the
// test name, so it must be unique per path and hold only letters, digits and underscores.
inline std::string PathName(const testing::TestParamInfo<Path>& info) {
    return info.param == Path::InProcess ? "InProcess" : "Loopback";
}

// The relay server process of the loopback path.
class RelayServerProcess {
public:
    // Starts the peer program with its stdin and stdout on pipes, then blocks until it prints a
    // line. A failed pipe or spawn leaves port_ at 0, which SetUp turns into a test failure.
    RelayServerProcess(int silenceMs, int expireMs) {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        std::string silence = std::to_string(silenceMs), expire = std::to_string(expireMs);
        const char* path = SERVICES_RELAY_PEER;
        // Both times travel as decimal milliseconds, for example "800" and "1500" on the loopback
        // path.
        char* args[] = {const_cast<char*>(path), silence.data(), expire.data(), nullptr};
        if (posix_spawn(&pid_, path, &actions, nullptr, args, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its copy of the write end, or the read below would never reach
        // end of file when the server exits without printing.
        close(out[1]);
        close(in[0]);
        stdin_ = in[1];
        // The port, or nothing when the server could not start.
        std::string line;
        // Reading one byte at a time stops exactly at the newline. Eight characters are enough,
        // since the largest port, 65535, has five, and an empty line becomes 0 through atoi.
        char c;
        while (pid_ && line.size() < 8 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        port_ = static_cast<uint16_t>(std::atoi(line.c_str()));
    }
    // Allows about two seconds, 200 checks 10 ms apart, for the server to exit once its input is
    // closed. A successful waitpid also reaps the process, so no zombie is left.
    ~RelayServerProcess() {
        if (stdin_ >= 0) close(stdin_);  // asks it to end
        if (!pid_) return;
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);  // bounded: a stuck server is ended
        waitpid(pid_, &status, 0);
    }
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = 0;
    int stdin_ = -1;
    uint16_t port_ = 0;
};

// The path is read from GetParam, so time limits in test bodies should come from SilenceTimeout
// and ExpiryTime rather than fixed numbers.
class RelayPaths : public testing::TestWithParam<Path> {
protected:
    // Short on the loopback path, where they pass in real time.
    double SilenceTimeout() const { return GetParam() == Path::InProcess ? 10.0 : 0.8; }
    double ExpiryTime() const { return GetParam() == Path::InProcess ? 300.0 : 1.5; }

    void SetUp() override {
        if (GetParam() == Path::InProcess) {
            RelayServiceSettings s;
            // The service reads the fixture's clock through this reference, so changing now moves
            // its time at once.
            s.clock = [this] { return now; };
            s.silenceTimeout = SilenceTimeout();
            s.unjoinedMatchLifetime = ExpiryTime();
            local = std::make_shared<LocalRelay>(s);
        } else {
            server = std::make_unique<RelayServerProcess>(static_cast<int>(SilenceTimeout() * 1000),
                                                          static_cast<int>(ExpiryTime() * 1000));
            ASSERT_NE(server->port(), 0) << "the relay server process did not start";
        }
    }

    // Gives the current path's time in seconds. The in-process form reads this fixture's now and
    // must not outlive it.
    std::function<double()> Clock() {
        if (GetParam() == Path::InProcess) return [this] { return now; };
        return [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }

    // Links come from the game's relay setting, as the game makes them.
    std::unique_ptr<IRelayLink> Link() {
        RelaySettings s;
        // SetUp fills local only on the in-process path, so a null pointer here means the server
        // process is in use and its port is needed.
        if (!local) {
            s.mode = RelaySettings::Mode::Network;
            s.port = server->port();
            s.timeoutMs = 3000;
        }
        return CreateRelayLink(s, local);
    }

    RelayClientSettings ClientSettings() {
        RelayClientSettings s;
        s.clock = Clock();
        // Five heartbeats fit into one silence timeout: one every 2 s in process, one every 0.16 s
        // over loopback.
        s.heartbeatInterval = SilenceTimeout() / 5;
        s.requestTimeout = 5;
        return s;
    }

    struct Device {
        std::unique_ptr<RelayClient> client;
        bool polled = true;  // a silent device is not polled
    };

    // Each Device is held by pointer, so the returned reference stays valid when later devices
    // make the vector grow. The client gets a poster that only queues callbacks, leaving Round to
    // run them.
    Device& NewDevice() {
        auto d = std::make_unique<Device>();
        d->client = std::make_unique<RelayClient>(
            Link(), [this](std::function<void()> fn) { inbox.push_back(std::move(fn)); },
            ClientSettings());
        EXPECT_TRUE(d->client->Start());
        devices.push_back(std::move(d));
        return *devices.back();
    }

    // One round: every polled device reads its link, answers are delivered,
    // time moves on.
    void Round() {
        for (auto& d : devices)
            if (d->polled) d->client->Poll();
        // Takes the queue out before running it: a callback may cause new ones to be posted, which
        // would otherwise invalidate the loop. Those wait for the next round.
        auto due = std::move(inbox);
        inbox.clear();
        for (auto& fn : due) fn();
        // Virtual time moves 10 ms a round, so passing the 10 s silence timeout takes about 1000
        // rounds and hardly any real time.
        if (local)
            now += 0.01;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Rounds until `done` or `seconds` of the path's clock have passed.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
        auto clock = Clock();
        const double end = clock() + seconds;
        while (clock() < end) {
            if (done()) return true;
            Round();
        }
        // The last round may have delivered the answer just as time ran out, so the condition gets
        // one more look.
        return done();
    }
    void PumpFor(double seconds) {
        PumpUntil([] { return false; }, seconds);
    }

    // Blocking forms of the client's calls, for test bodies.
    RelayError Create(Device& d, const std::string& name, int rating = 1000, bool listed = true,
                      const std::string& password = "") {
        RelayCreateRequest q;
        q.name = name;
        q.rating = rating;
        q.listed = listed;
        q.password = password;
        return Await<RelayCurrentMatch>([&](auto done) { d.client->CreateMatch(q, done); });
    }
    RelayError Join(Device& d, uint64_t networkId, const std::string& password = "") {
        RelayJoinRequest q;
        q.networkId = networkId;
        q.password = password;
        return Await<RelayCurrentMatch>([&](auto done) { d.client->JoinMatch(q, done); });
    }
    std::vector<RelayMatchInfo> List(Device& d, const std::string& filter, int page = 0,
                                     int pageSize = 10, int rating = 1000,
                                     RelayError* error = nullptr) {
        RelayListRequest q;
        q.nameFilter = filter;
        q.page = page;
        q.pageSize = pageSize;
        q.ratingTarget = rating;
        std::vector<RelayMatchInfo> out;
        RelayError e = Await<std::vector<RelayMatchInfo>>(
            [&](auto done) { d.client->ListMatches(q, done); }, &out);
        if (error) *error = e;
        return out;
    }
    // Starts the call with a callback that records the answer, then pumps rounds until it comes. T
    // is the value type the callback receives, and it is copied out whatever the error says.
    template <class T, class Call>
    RelayError Await(Call call, T* value = nullptr) {
        bool answered = false;
        // Stays in place if no callback comes, so a timeout is returned as NoAnswer and cannot
        // pass for success.
        RelayError error{RelayErrorCode::NoAnswer, "test: no answer"};
        call([&](const RelayError& e, const T& v) {
            answered = true;
            error = e;
            if (value) *value = v;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(PumpUntil([&] { return answered; }));
        return error;
    }
    // The same wait for calls whose callback carries an error and no value.
    RelayError AwaitDone(const std::function<void(RelayClient::DoneCallback)>& call) {
        bool answered = false;
        RelayError error{RelayErrorCode::NoAnswer, "test: no answer"};
        call([&](const RelayError& e) {
            answered = true;
            error = e;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(PumpUntil([&] { return answered; }));
        return error;
    }

    // Members are destroyed in reverse order, so the devices go before the server and this
    // fixture's hold on the local relay, and the clock value outlives them all.
    double now = 1000;
    std::shared_ptr<LocalRelay> local;
    std::unique_ptr<RelayServerProcess> server;
    std::vector<std::unique_ptr<Device>> devices;
    std::vector<std::function<void()>> inbox;
};

}  // namespace RelayTest
