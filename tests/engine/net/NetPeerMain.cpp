// The client half of the two-process test: joins the host on 127.0.0.1,
// checks what arrives and answers, and reports by exit code.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/net/EnetTransport.h"
#include "tests/common/NetTestObjects.h"

using namespace NetTest;

namespace {

// Returns the exit code so that main can print and leave in one statement. Failures share code 3,
// and the text on stderr tells them apart.
int Fail(const char* why) {
    std::fprintf(stderr, "peer: %s\n", why);
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: engine_net_peer PORT");
    int port = std::atoi(argv[1]);
    // Text that is not a number becomes 0 in atoi and is refused here. The upper limit keeps the
    // later cast to uint16_t from wrapping, as 65536 would become 0.
    if (port <= 0 || port > 65535) return Fail("bad port");

    World w({.name = "peer"});
    w.log.prefix = "peer ";
    RegisterCourseScene(w);
    // The scene is loaded and stepped before the client starts, so its manager is already there
    // when the host's state for it arrives.
    w.sceneManager().LoadScene("Course");
    w.RunFrames(2);
    NetworkSession* session = AddSession(w);

    EnetTransport::Settings settings;
    settings.address = "127.0.0.1";
    settings.port = static_cast<uint16_t>(port);
    settings.timeoutMs = 2000;
    if (!session->StartClient(std::make_unique<EnetTransport>(settings)))
        return Fail("could not start the client");

    enum class Phase { Joining, Answered, Done } phase = Phase::Joining;
    // One limit of 20 seconds for the whole run, not for each phase.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each pass advances the game by a sixtieth of a second but sleeps about a millisecond, so
        // game time can run ahead of the clock.
        w.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto* manager = w.FindObjectOfType<TestManager>();
        auto* me = LocalPlayer(w);
        auto* golfer = w.FindObjectOfType<TestGolfer>();
        switch (phase) {
            case Phase::Joining:
                if (!me || !manager || manager->netId() == 0 || !golfer || !golfer->hasAuthority())
                    break;
                // The host set these before this device joined: full state, no handlers.
                if (manager->timer != 12.5f || manager->timerHandlerCalls != 0)
                    return Fail("full state of the manager is wrong");
                me->CmdShowEmoticon(42);
                {
                    // The inner braces end the shot's scope before the next case label; a switch
                    // may not jump past its initialisation.
                    ShotRecord shot;
                    shot.flightType = 5;
                    shot.velocity = {0.5f, 30.f, 80.f};
                    golfer->CmdDoShootingBall(shot);
                }
                phase = Phase::Answered;
                break;
            case Phase::Answered:
                // The remote call and the two updated variables may arrive in different steps, so
                // the phase waits until all have come.
                if (me && !me->ballAbilities.empty() && me->playerId == 1 && manager &&
                    manager->timerHandlerCalls > 0) {
                    if (me->ballAbilities.front() != "ball_07") return Fail("wrong remote call");
                    if (manager->timer != 0.f) return Fail("timer handler did not clamp");
                    me->CmdShowEmoticon(99);
                    phase = Phase::Done;
                }
                break;
            case Phase::Done:
                // The host stops; the link drops and the client stops with it.
                if (!session->isClientActive()) return 0;
                break;
        }
    }
    return Fail("timed out");
}
