#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/EnetTransport.h"
#include "tests/common/NetTestObjects.h"

extern char** environ;

using namespace NetTest;

namespace {

// Host in this process, client in the peer process, over UDP on 127.0.0.1.
TEST(EnetSession, HostAndClientInTwoProcesses) {
    World host({.name = "host"});
    host.log.echoToStderr = false;
    host.log.StartCapture();
    RegisterCourseScene(host);
    host.sceneManager().LoadScene("Course");
    host.RunFrames(2);
    NetworkSession* session = AddSession(host);

    EnetTransport::Settings settings;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.timeoutMs = 2000;
    auto transport = std::make_unique<EnetTransport>(settings);
    EnetTransport* raw = transport.get();
    ASSERT_TRUE(session->StartHost(std::move(transport)));
    std::string port = std::to_string(raw->BoundPort());

    session->SpawnSceneObjects();
    auto* manager = host.FindObjectOfType<TestManager>();
    ASSERT_NE(manager, nullptr);
    manager->timer = 12.5f;

    const char* path = ENGINE_NET_PEER;
    char* args[] = {const_cast<char*>(path), port.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, path, nullptr, nullptr, args, environ), 0);

    GameObject* golfer = nullptr;
    bool answered = false, finished = false, hostClientHeardRpc = false;
    int status = 0;
    bool exited = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        host.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
        if (exited && (finished || !session->isServerActive())) break;
        if (exited && !finished) break;  // the peer gave up
        if (finished) continue;
        TestPlayer* theirs = RemotePlayer(host);
        if (!theirs) continue;
        if (!golfer) {
            golfer = MakeGolfer(host);
            ASSERT_TRUE(session->SpawnWithClientAuthority(golfer, *theirs->connectionToClient()));
        }
        auto& emoticons = theirs->emoticons;
        auto* g = golfer->GetComponent<TestGolfer>();
        if (!answered && !emoticons.empty() && emoticons[0] == 42 && !g->shots.empty()) {
            EXPECT_EQ(g->shots[0].flightType, 5);
            EXPECT_EQ(g->shots[0].velocity, (Vector3{0.5f, 30.f, 80.f}));
            theirs->playerId = 1;
            manager->timer = -0.5f;
            theirs->RpcSetBallAbility("ball_07");
            answered = true;
        }
        if (answered && emoticons.size() >= 2 && emoticons[1] == 99) {
            // The remote call also reached the host's own client.
            hostClientHeardRpc = theirs->ballAbilities == std::vector<std::string>{"ball_07"};
            session->StopHost();
            finished = true;
        }
    }
    if (!exited) {
        // Bounded: a stuck peer is ended rather than waited for.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the peer process did not finish in time";
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(finished);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(hostClientHeardRpc);
}

}  // namespace
