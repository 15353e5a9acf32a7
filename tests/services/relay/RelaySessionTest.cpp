/*
 * Runs two Worlds, a host and a guest, that find each other through the relay and then play over
 * its transport. SetUp does the whole meeting: the host creates a match and serves on it, the
 * guest lists, joins and connects, and the tests begin once each World has both players.
 * Everything moves only through Step, so each wait is a condition given to StepUntil. The tests
 * then check authority, commands, remote calls and synchronised state, and what each side sees
 * when the other stops.
 */
#include <gtest/gtest.h>

#include "tests/common/NetTestObjects.h"
#include "tests/services/relay/RelayTestPaths.h"

using namespace RelayTest;
using namespace NetTest;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Two Worlds that find each other through the relay service and play host and
// client over the relay transport: the checks the in-memory pair passes.
class RelaySession : public RelayPaths {
protected:
    // A fatal failure in the base SetUp only leaves that function, so it is checked before
    // anything here relies on it.
    void SetUp() override {
        RelayPaths::SetUp();
        if (HasFatalFailure()) return;
        for (World* w : {&host, &guest}) {
            w->log.echoToStderr = false;
            w->log.StartCapture();
            RegisterCourseScene(*w);
        }
        hostSession = AddSession(host);
        guestSession = AddSession(guest);
        // Each client is tied to its World. Step advances only the Worlds, so that is what drives
        // the clients too.
        hostRelay = std::make_unique<RelayClient>(host, Link(), ClientSettings());
        guestRelay = std::make_unique<RelayClient>(guest, Link(), ClientSettings());
        ASSERT_TRUE(hostRelay->Start());
        ASSERT_TRUE(guestRelay->Start());

        // The host creates its match and starts its server on it once told.
        bool hosting = false;
        RelayCreateRequest create;
        create.name = "{\"matchType\":\"Multiplay\",\"mapName\":\"Quick\"}";
        create.rating = 1200;
        // The answer comes during the StepUntil below. The transport is made inside the callback
        // because the match exists only from then on; on an error hosting stays false and the wait
        // fails.
        hostRelay->CreateMatch(create, [&](const RelayError& e, const RelayCurrentMatch&) {
            ASSERT_TRUE(e.Ok()) << e.reason;
            hosting = hostSession->StartHost(hostRelay->CreateTransport());
        });
        ASSERT_TRUE(StepUntil([&] { return hosting; }));

        // The other device lists, joins the first match and starts its client.
        bool joined = false;
        RelayListRequest list;
        // One match per page, so the answer holds at most one and the size check below is exact.
        list.pageSize = 1;
        list.nameFilter = "Quick";
        list.ratingTarget = 1100;
        // Each stage starts inside the answer to the one before: the join needs the id from the
        // listing, and the transport needs the joined match.
        guestRelay->ListMatches(
            list, [&](const RelayError& e, const std::vector<RelayMatchInfo>& matches) {
                ASSERT_TRUE(e.Ok() && matches.size() == 1);
                RelayJoinRequest join;
                join.networkId = matches[0].networkId;
                guestRelay->JoinMatch(join, [&](const RelayError& e, const RelayCurrentMatch&) {
                    ASSERT_TRUE(e.Ok()) << e.reason;
                    joined = guestSession->StartClient(guestRelay->CreateTransport());
                });
            });
        ASSERT_TRUE(StepUntil([&] { return joined; }));
        // Connecting is not enough: both Worlds must hold both players, and the guest must know
        // which one is its own.
        ASSERT_TRUE(StepUntil([&] {
            return Players(host).size() == 2 && Players(guest).size() == 2 &&
                   LocalPlayer(guest) != nullptr;
        }));
    }

    void TearDown() override {
        // Sessions and clients go before the relay server process.
        hostSession = guestSession = nullptr;
    }

    // The local path runs on the test's own clock, moved by one frame per step. The other path
    // runs in real time, so a short sleep lets the server process work.
    void Step() {
        host.Step(kFrame);
        guest.Step(kFrame);
        if (local)
            now += kFrame;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks before each step and once more after the last, so a condition that already holds costs
    // no step. 1200 frames are 20 seconds of game time.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Declared before the relay clients, which were built on these Worlds: members are destroyed
    // in reverse order, so the clients go first.
    World host{{.name = "host"}};
    World guest{{.name = "guest"}};
    std::unique_ptr<RelayClient> hostRelay, guestRelay;
    NetworkSession* hostSession = nullptr;
    NetworkSession* guestSession = nullptr;
};

// Follows one object and both players through spawning, a command from the guest, a remote call
// from the host and a synchronised value.
TEST_P(RelaySession, ObjectWithClientAuthorityCommandAndRemoteCall) {
    for (World* w : {&host, &guest}) {
        SCOPED_TRACE(w->name());
        ASSERT_TRUE(LocalPlayer(*w) && RemotePlayer(*w));
        EXPECT_TRUE(LocalPlayer(*w)->hasAuthority());
        EXPECT_FALSE(RemotePlayer(*w)->hasAuthority());
    }
    // The host's own player is the remote one in the guest's World; both are the same networked
    // object.
    EXPECT_EQ(LocalPlayer(host)->netId(), RemotePlayer(guest)->netId());
    EXPECT_TRUE(hostSession->isHost());

    // A golfer spawned with the other device's authority.
    GameObject* golfer = MakeGolfer(host);
    auto* g = golfer->GetComponent<TestGolfer>();
    // The connection is that of the guest's player as the host knows it, so authority goes to the
    // guest.
    ASSERT_TRUE(
        hostSession->SpawnWithClientAuthority(golfer, *RemotePlayer(host)->connectionToClient()));
    // Set after the spawn, so waiting for the value 1 on the copy shows that state crosses as well
    // as the object.
    g->golferId = 1;
    TestGolfer* copy = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        copy = guest.FindObjectOfType<TestGolfer>();
        return copy && copy->golferId == 1;
    }));
    // Authority lies with one side only: the guest's copy has it and the host's original does not.
    EXPECT_TRUE(copy->hasAuthority());
    EXPECT_FALSE(g->hasAuthority());

    // A command from the owning device runs on the host.
    ShotRecord shot;
    shot.flightType = 4;
    shot.isPerfect = true;
    shot.velocity = {1.f, 20.f, 60.f};
    copy->CmdDoShootingBall(shot);
    LocalPlayer(guest)->CmdShowEmoticon(42);
    // Two commands on two different objects are awaited together, so neither list is read before
    // it is filled.
    ASSERT_TRUE(
        StepUntil([&] { return !g->shots.empty() && !RemotePlayer(host)->emoticons.empty(); }));
    EXPECT_EQ(g->shots[0].velocity, shot.velocity);
    EXPECT_TRUE(g->shots[0].isPerfect);
    EXPECT_EQ(RemotePlayer(host)->emoticons, std::vector<int>{42});

    // A remote call reaches the host's own client and the other device.
    LocalPlayer(host)->RpcSetBallAbility("ball_07");
    ASSERT_TRUE(StepUntil([&] { return !RemotePlayer(guest)->ballAbilities.empty(); }));
    EXPECT_EQ(RemotePlayer(guest)->ballAbilities, std::vector<std::string>{"ball_07"});
    EXPECT_EQ(LocalPlayer(host)->ballAbilities, std::vector<std::string>{"ball_07"});

    // Synchronised state set by a command comes back.
    LocalPlayer(guest)->CmdSetReady();
    ASSERT_TRUE(StepUntil([&] { return LocalPlayer(guest)->isReady.Get(); }));
}

TEST_P(RelaySession, HostStoppingDisconnectsTheOtherDevice) {
    hostSession->StopHost();
    ASSERT_TRUE(StepUntil([&] { return !guestSession->isClientActive(); }));
    // Up to five more frames for the players to be removed. The result is not checked here because
    // the next line does so.
    StepUntil([&] { return Players(guest).empty(); }, 5);
    EXPECT_TRUE(Players(guest).empty());
    // The end of the session also ends the guest's place in the relay match.
    EXPECT_FALSE(guestRelay->CurrentMatch());
}

TEST_P(RelaySession, StoppedMatchMakerDisconnectsTheHostsClient) {
    // Stops the relay client and not the session, so both sides must learn of it through the
    // transport.
    guestRelay->Stop();
    ASSERT_TRUE(StepUntil([&] { return Players(host).size() == 1; }));
    // The host's own player does not depend on the guest's connection and stays.
    EXPECT_NE(LocalPlayer(host), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !guestSession->isClientActive(); }));
}

INSTANTIATE_TEST_SUITE_P(Paths, RelaySession, testing::Values(Path::InProcess, Path::Loopback),
                         PathName);

}  // namespace
