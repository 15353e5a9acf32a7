#include <gtest/gtest.h>

#include <memory>

#include "engine/net/InMemoryNetwork.h"
#include "engine/net/MessageEnvelope.h"
#include "engine/net/NetworkWriter.h"
#include "tests/common/NetTestObjects.h"

using namespace NetTest;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A host and a client World joined by the in-memory transport, stepped in turn.
class TwoWorlds : public ::testing::Test {
protected:
    void SetUp() override {
        for (World* w : {&host, &client, &late}) {
            w->log.echoToStderr = false;
            w->log.StartCapture();
            RegisterCourseScene(*w);
        }
        hostSession = AddSession(host);
        clientSession = AddSession(client);
        ASSERT_TRUE(hostSession->StartHost(net.CreateTransport("match")));
        ASSERT_TRUE(clientSession->StartClient(net.CreateTransport("match")));
        ASSERT_TRUE(StepUntil([&] {
            return Players(host).size() == 2 && Players(client).size() == 2 &&
                   LocalPlayer(client) != nullptr;
        }));
        clientConnection = RemotePlayer(host)->connectionToClient();
        ASSERT_NE(clientConnection, nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            for (World* w : {&host, &client, &late}) w->Step(kFrame);
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // A packet with one message, as a peer would send it.
    static std::vector<uint8_t> Call(MessageType kind, uint32_t id, uint32_t netId,
                                     const NetworkWriter& args = {}) {
        NetworkWriter w;
        MessageEnvelope::WriteCall(w, kind, id, netId, args.Data());
        return w.Data();
    }

    InMemoryNetwork net;
    World host{{.name = "host"}};
    World client{{.name = "client"}};
    World late{{.name = "late"}};
    NetworkSession* hostSession = nullptr;
    NetworkSession* clientSession = nullptr;
    NetworkConnection* clientConnection = nullptr;
};

TEST_F(TwoWorlds, EachDeviceSeesBothPlayersAndOwnsOnlyItsOwn) {
    for (World* w : {&host, &client}) {
        SCOPED_TRACE(w->name());
        auto* mine = LocalPlayer(*w);
        auto* theirs = RemotePlayer(*w);
        ASSERT_TRUE(mine && theirs);
        EXPECT_TRUE(mine->hasAuthority());
        EXPECT_FALSE(theirs->hasAuthority());
        EXPECT_FALSE(theirs->isLocalPlayer());
        EXPECT_EQ(mine->startClientCalls, 1);
        EXPECT_EQ(theirs->startClientCalls, 1);
        EXPECT_EQ(mine->startLocalPlayerCalls, 1);
        EXPECT_EQ(theirs->startLocalPlayerCalls, 0);
        EXPECT_EQ(mine->startAuthorityCalls, 1);
        EXPECT_EQ(mine->isServer(), w == &host);
        EXPECT_TRUE(mine->isClient());
    }
    // The same objects carry the same network ids on both devices.
    EXPECT_EQ(LocalPlayer(host)->netId(), RemotePlayer(client)->netId());
    EXPECT_EQ(RemotePlayer(host)->netId(), LocalPlayer(client)->netId());
    EXPECT_TRUE(hostSession->isHost());
    EXPECT_FALSE(clientSession->isServerActive());
}

TEST_F(TwoWorlds, CommandRunsOnTheHostAndAtOnceWhenTheHostSendsIt) {
    LocalPlayer(client)->CmdShowEmoticon(5);
    EXPECT_TRUE(LocalPlayer(client)->emoticons.empty());  // never runs on the sender
    ASSERT_TRUE(StepUntil([&] { return !RemotePlayer(host)->emoticons.empty(); }));
    EXPECT_EQ(RemotePlayer(host)->emoticons, std::vector<int>{5});

    size_t before = net.PendingPackets();
    LocalPlayer(host)->CmdShowEmoticon(7);
    EXPECT_EQ(LocalPlayer(host)->emoticons, std::vector<int>{7});
    EXPECT_EQ(net.PendingPackets(), before);  // nothing went out
    Step(5);
    EXPECT_TRUE(RemotePlayer(client)->emoticons.empty());
}

TEST_F(TwoWorlds, RemoteCallReachesTheHostsOwnClientAndTheOtherDevice) {
    LocalPlayer(host)->RpcSetBallAbility("ball_07");
    ASSERT_TRUE(StepUntil([&] { return !RemotePlayer(client)->ballAbilities.empty(); }));
    EXPECT_EQ(RemotePlayer(client)->ballAbilities, std::vector<std::string>{"ball_07"});
    EXPECT_EQ(LocalPlayer(host)->ballAbilities, std::vector<std::string>{"ball_07"});
}

TEST_F(TwoWorlds, ClientCannotSendRemoteCalls) {
    LocalPlayer(client)->RpcShowEmoticon(3);
    EXPECT_TRUE(client.log.Contains("RPC Function RpcShowEmoticon called on client."));
    Step(5);
    EXPECT_TRUE(RemotePlayer(host)->emoticons.empty());
    EXPECT_TRUE(LocalPlayer(host)->emoticons.empty());
}

TEST_F(TwoWorlds, ClientDoesNotSendCommandsForObjectsItDoesNotOwn) {
    RemotePlayer(client)->CmdShowEmoticon(9);
    Step(5);
    EXPECT_TRUE(LocalPlayer(host)->emoticons.empty());
    EXPECT_TRUE(client.log.Contains("no authority"));
}

TEST_F(TwoWorlds, CommandFromAClientWithoutAuthorityIsDropped) {
    // A hostile client names the host's own participant.
    NetworkWriter args;
    args.WriteInt(66);
    hostSession->HandleServerPacket(
        clientConnection->connectionId(),
        Call(MessageType::Command, TestPlayer::kCmdShowEmoticon, LocalPlayer(host)->netId(), args));
    EXPECT_TRUE(LocalPlayer(host)->emoticons.empty());
    EXPECT_TRUE(host.log.Contains("has no authority over it"));
}

TEST_F(TwoWorlds, MisroutedMessagesAreLoggedAndDropped) {
    NetworkWriter args;
    args.WriteInt(1);
    // A remote call arriving at the server.
    hostSession->HandleServerPacket(
        clientConnection->connectionId(),
        Call(MessageType::Rpc, TestPlayer::kRpcShowEmoticon, RemotePlayer(host)->netId(), args));
    EXPECT_TRUE(host.log.Contains("RPC RpcShowEmoticon called on server."));
    // A command arriving at a client.
    clientSession->HandleClientPacket(Call(MessageType::Command, TestPlayer::kCmdShowEmoticon,
                                           LocalPlayer(client)->netId(), args));
    EXPECT_TRUE(client.log.Contains("Command CmdShowEmoticon called on client."));
    // A remote call sent as a command id, and an unknown id.
    clientSession->HandleClientPacket(
        Call(MessageType::Rpc, TestPlayer::kCmdShowEmoticon, LocalPlayer(client)->netId(), args));
    clientSession->HandleClientPacket(
        Call(MessageType::Rpc, 0x12345678u, LocalPlayer(client)->netId(), args));
    EXPECT_TRUE(client.log.Contains("is not known by"));
    for (World* w : {&host, &client})
        for (auto* p : Players(*w)) EXPECT_TRUE(p->emoticons.empty());
}

TEST_F(TwoWorlds, AFloodIsSpreadOverFramesAndItsDropsAreSummarised) {
    // A peer of its own, outside any session, sends commands for no object.
    std::unique_ptr<Transport> peer = net.CreateTransport("match");
    ASSERT_TRUE(peer->Connect());
    ConnectionId toHost = 0;
    ASSERT_TRUE(StepUntil([&] {
        TransportEvent e;
        while (peer->Poll(e))
            if (e.kind == TransportEvent::Kind::Connected) toHost = e.connection;
        return toHost != 0 && hostSession->Connections().size() == 3;
    }));
    const int flood = NetworkSession::kMaxEventsPerPoll * 4;
    NetworkWriter args;
    args.WriteInt(1);
    const auto junk = Call(MessageType::Command, TestPlayer::kCmdShowEmoticon, 999999, args);
    for (int i = 0; i < flood; ++i) ASSERT_TRUE(peer->Send(toHost, junk));
    peer->Disconnect(toHost);
    TransportEvent e;
    while (peer->Poll(e)) {
    }
    host.log.StartCapture();

    // One frame takes only part of the flood: the disconnect behind it waits.
    host.Step(kFrame);
    EXPECT_EQ(hostSession->Connections().size(), 3u);
    EXPECT_EQ(host.log.Count("dropped"), size_t(NetworkSession::kMaxWarningsPerSecond));

    // Later frames take the rest, and the held-back lines come as one count.
    for (int i = 0; i < 90; ++i) host.Step(kFrame);
    EXPECT_EQ(hostSession->Connections().size(), 2u);
    EXPECT_TRUE(host.log.Contains(std::to_string(flood - NetworkSession::kMaxWarningsPerSecond) +
                                  " more warnings in the last second not shown"));
}

TEST_F(TwoWorlds, MalformedArgumentsNeverReachTheHandler) {
    uint32_t netId = LocalPlayer(client)->netId();
    const std::vector<std::vector<uint8_t>> argSets = {
        {},                    // missing int
        {0xFB, 0x01},          // cut int
        {0x05, 0x00},          // trailing byte
        {0xFC, 0, 0, 0, 0, 0}  // lead byte out of range
    };
    for (const auto& a : argSets) {
        NetworkWriter args;
        args.WriteBytes(a.data(), a.size());
        hostSession->HandleServerPacket(
            clientConnection->connectionId(),
            Call(MessageType::Command, TestPlayer::kCmdShowEmoticon, netId, args));
    }
    EXPECT_TRUE(RemotePlayer(host)->emoticons.empty());
    EXPECT_EQ(host.log.Count("damaged command CmdShowEmoticon dropped"), argSets.size());
}

TEST_F(TwoWorlds, SynchronisedVariablesFlowFromTheHostOncePerStep) {
    TestPlayer* hostCopy = RemotePlayer(host);
    hostCopy->playerId = 1;
    hostCopy->isReady = true;
    EXPECT_EQ(hostCopy->syncVarDirtyBits(), 0x9u);
    // A set that changes nothing marks nothing.
    LocalPlayer(host)->playerId = 0;
    EXPECT_EQ(LocalPlayer(host)->syncVarDirtyBits(), 0u);
    ASSERT_TRUE(StepUntil([&] { return LocalPlayer(client)->playerId == 1; }));
    EXPECT_TRUE(LocalPlayer(client)->isReady);
    EXPECT_EQ(hostCopy->syncVarDirtyBits(), 0u);

    // A client's own set changes only its copy, until the host sends again.
    LocalPlayer(client)->playerId = 5;
    Step(3);
    EXPECT_EQ(hostCopy->playerId, 1);
    hostCopy->playerId = 0;
    ASSERT_TRUE(StepUntil([&] { return LocalPlayer(client)->playerId == 0; }));
}

// The host skips its state pass while nothing was marked; a change after a
// quiet spell must still go out, on whichever object it is made.
TEST_F(TwoWorlds, WhatIsSetAfterAQuietSpellStillReachesTheClient) {
    struct Round {
        const char* what;
        bool onHostsOwnPlayer, onClientsPlayer;
    };
    const Round rounds[] = {
        {"the client's player", false, true},
        {"the host's own player", true, false},
        {"both players in one step", true, true},
    };
    int value = 10;
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.what);
        Step(30);
        ++value;
        if (r.onHostsOwnPlayer) LocalPlayer(host)->playerId = value;
        if (r.onClientsPlayer) RemotePlayer(host)->playerId = value;
        Step(3);
        if (r.onHostsOwnPlayer) {
            EXPECT_EQ(RemotePlayer(client)->playerId.Get(), value);
        }
        if (r.onClientsPlayer) {
            EXPECT_EQ(LocalPlayer(client)->playerId.Get(), value);
        }
    }
}

TEST_F(TwoWorlds, CommandSetsHostStateThatReachesTheClient) {
    LocalPlayer(client)->CmdSetReady();
    ASSERT_TRUE(StepUntil([&] { return LocalPlayer(client)->isReady.Get(); }));
    EXPECT_TRUE(RemotePlayer(host)->isReady);
}

TEST_F(TwoWorlds, SpawnedObjectWithClientAuthority) {
    GameObject* golfer = MakeGolfer(host);
    auto* g = golfer->GetComponent<TestGolfer>();
    ASSERT_TRUE(hostSession->SpawnWithClientAuthority(golfer, *clientConnection));
    g->golferId = 1;  // set on the host: its handler runs there once
    EXPECT_EQ(g->initializeCalls, 1);
    EXPECT_FALSE(g->hasAuthority());

    TestGolfer* copy = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        copy = client.FindObjectOfType<TestGolfer>();
        return copy && copy->golferId == 1;
    }));
    EXPECT_TRUE(copy->hasAuthority());
    EXPECT_FALSE(copy->isLocalPlayer());
    // The spawn carried -1; the id set after it came as an update, through the handler.
    EXPECT_EQ(copy->initializeCalls, 1);

    ShotRecord shot;
    shot.flightType = 4;
    shot.isPerfect = true;
    shot.velocity = {1.f, 20.f, 60.f};
    copy->CmdDoShootingBall(shot);
    ASSERT_TRUE(StepUntil([&] { return !g->shots.empty(); }));
    EXPECT_EQ(g->shots[0].velocity, shot.velocity);
    EXPECT_TRUE(g->shots[0].isPerfect);

    // Hand-written state: the host stores the angle the owner reported and
    // sends it back in the next step.
    auto* input = copy->GetComponent<TestSwingInput>();
    int readsBefore = input->statesRead;
    input->CmdUpdateArrowAngle({0, 0, 30.f});
    ASSERT_TRUE(StepUntil([&] { return input->statesRead > readsBefore; }));
    EXPECT_EQ(input->arrowAngle, (Vector3{0, 0, 30.f}));
    EXPECT_EQ(golfer->GetComponent<TestSwingInput>()->arrowAngle, (Vector3{0, 0, 30.f}));

    // A later change of the golfer id reaches the client's handler.
    g->golferId = 0;
    ASSERT_TRUE(StepUntil([&] { return copy->initializeCalls == 2; }));
    EXPECT_EQ(copy->golferId, 0);

    // Destroying it on the host removes it everywhere.
    host.Destroy(golfer);
    ASSERT_TRUE(StepUntil([&] { return client.FindObjectOfType<TestGolfer>(true) == nullptr; }));
}

TEST_F(TwoWorlds, SceneObjectsWaitForTheServerAndHandlersRunOnUpdates) {
    // The scene-change handshake: everyone not ready, the scene loads, the
    // host spawns its objects, each client reports ready.
    hostSession->SetAllClientsNotReady();
    ASSERT_TRUE(StepUntil(
        [&] { return !clientSession->isClientReady() && !hostSession->isClientReady(); }));
    host.sceneManager().LoadScene("Course");
    client.sceneManager().LoadScene("Course");
    Step(2);
    auto* clientManager = client.FindObjectOfType<TestManager>(true);
    ASSERT_NE(clientManager, nullptr);
    EXPECT_FALSE(clientManager->gameObject().activeSelf());  // waits for the server

    auto* hostManager = host.FindObjectOfType<TestManager>(true);
    ASSERT_NE(hostManager, nullptr);
    hostManager->timer = 12.5f;  // not spawned yet: a plain store
    EXPECT_EQ(hostManager->timerHandlerCalls, 0);
    hostSession->SpawnSceneObjects();
    EXPECT_NE(hostManager->netId(), 0u);
    hostSession->ClientReady();
    clientSession->ClientReady();
    ASSERT_TRUE(StepUntil([&] { return clientManager->netId() != 0; }));
    EXPECT_TRUE(clientManager->gameObject().activeSelf());
    EXPECT_EQ(clientManager->netId(), hostManager->netId());
    EXPECT_EQ(clientManager->timer, 12.5f);
    EXPECT_EQ(clientManager->timerHandlerCalls, 0);

    // On the host a set runs the handler once and stores the value as given;
    // on the client the handler decides (here: clamped at 0).
    hostManager->timer = -0.5f;
    EXPECT_EQ(hostManager->timerHandlerCalls, 1);
    EXPECT_EQ(hostManager->timer, -0.5f);
    hostManager->windVector = Vector3{1, 2, -1};
    ASSERT_TRUE(StepUntil([&] { return clientManager->windHandlerCalls == 1; }));
    EXPECT_EQ(clientManager->timerHandlerCalls, 1);
    EXPECT_EQ(clientManager->timer, 0.f);
    EXPECT_EQ(clientManager->windVector, (Vector3{1, 2, -1}));

    // Remote calls on scene objects reach both devices' clients.
    hostManager->RpcEnterScene("Palm Point");
    ASSERT_TRUE(StepUntil([&] { return clientManager->entered.size() == 1; }));
    EXPECT_EQ(hostManager->entered, std::vector<std::string>{"Palm Point"});
}

TEST_F(TwoWorlds, LateJoiningClientGetsTheFullState) {
    host.sceneManager().LoadScene("Course");
    Step(2);
    hostSession->SpawnSceneObjects();
    auto* hostManager = host.FindObjectOfType<TestManager>();
    hostManager->timer = 33.f;
    hostManager->windVector = Vector3{-1, 3, 1};
    RemotePlayer(host)->playerId = 1;
    RemotePlayer(host)->isSceneChagnedReady = true;
    Step(3);  // these updates go only to the first client

    late.sceneManager().LoadScene("Course");
    Step(2);
    auto* lateSession = AddSession(late);
    ASSERT_TRUE(lateSession->StartClient(net.CreateTransport("match")));
    ASSERT_TRUE(StepUntil([&] { return Players(late).size() == 3 && LocalPlayer(late); }));
    auto* lateManager = late.FindObjectOfType<TestManager>(true);
    ASSERT_TRUE(StepUntil([&] { return lateManager->netId() != 0; }));
    EXPECT_EQ(lateManager->timer, 33.f);
    EXPECT_EQ(lateManager->windVector, (Vector3{-1, 3, 1}));
    EXPECT_EQ(lateManager->timerHandlerCalls + lateManager->windHandlerCalls, 0);

    TestPlayer* firstClientOnLate = nullptr;
    for (auto* p : Players(late))
        if (p->netId() == LocalPlayer(client)->netId()) firstClientOnLate = p;
    ASSERT_NE(firstClientOnLate, nullptr);
    EXPECT_EQ(firstClientOnLate->playerId, 1);
    EXPECT_TRUE(firstClientOnLate->isSceneChagnedReady);
    EXPECT_FALSE(firstClientOnLate->hasAuthority());
}

TEST_F(TwoWorlds, DisconnectsReachTheOtherSide) {
    clientSession->StopClient();
    ASSERT_TRUE(StepUntil([&] { return Players(host).size() == 1 && Players(client).empty(); }));
    EXPECT_NE(LocalPlayer(host), nullptr);

    // The host stopping tells a connected client, which stops its own side.
    ASSERT_TRUE(clientSession->StartClient(net.CreateTransport("match")));
    ASSERT_TRUE(StepUntil([&] { return Players(client).size() == 2; }));
    hostSession->StopHost();
    ASSERT_TRUE(StepUntil([&] { return !clientSession->isClientActive(); }));
    Step(1);
    EXPECT_TRUE(Players(client).empty());
}

TEST_F(TwoWorlds, AHostThatClosesItsRemoteConnectionsPlaysOnAlone) {
    auto* remote = RemotePlayer(host);
    const uint32_t remoteId = remote->netId();
    hostSession->CloseRemoteConnections();
    // The client hears the link go; the host keeps its objects, the remote player's
    // now commanded by nobody, and the local client still takes the host's calls.
    ASSERT_TRUE(StepUntil([&] { return !clientSession->isClientActive(); }));
    EXPECT_TRUE(hostSession->isHost());
    EXPECT_EQ(hostSession->Connections().size(), 1u);
    ASSERT_EQ(Players(host).size(), 2u);
    EXPECT_EQ(RemotePlayer(host), remote);
    EXPECT_EQ(remote->netId(), remoteId);
    EXPECT_EQ(remote->connectionToClient(), nullptr);
    EXPECT_TRUE(remote->isServer());
    EXPECT_TRUE(LocalPlayer(host)->hasAuthority());
    // Nobody can join the closed server.
    ASSERT_TRUE(clientSession->StartClient(net.CreateTransport("match")));
    Step(20);
    EXPECT_EQ(Players(host).size(), 2u);
    EXPECT_FALSE(clientSession->isClientConnected());
}

// The participant's state encoding, byte for byte.
TEST(ParticipantState, FullStateAndUpdatesGoldenBytes) {
    World w;
    auto* g = w.CreateGameObject("p");
    g->AddComponent<NetworkIdentity>();
    auto* p = g->AddComponent<TestPlayer>();
    p->SyncVars();

    NetworkWriter full;
    p->isRematchReady = true;
    p->playerId = 300;
    EXPECT_TRUE(p->OnSerialize(full, true));
    EXPECT_EQ(full.Data(), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0xF1, 0x3C}));

    p->ClearAllDirtyBits();
    NetworkWriter empty;
    EXPECT_FALSE(p->OnSerialize(empty, false));
    EXPECT_EQ(empty.Data(), std::vector<uint8_t>{0x00});

    p->isReady = true;
    p->playerId = 1;
    NetworkWriter update;
    EXPECT_TRUE(p->OnSerialize(update, false));
    EXPECT_EQ(update.Data(), (std::vector<uint8_t>{0x09, 0x01, 0x01}));

    // Read back on a fresh copy: bits 1 and 8 change, the rest stay.
    auto* g2 = w.CreateGameObject("q");
    g2->AddComponent<NetworkIdentity>();
    auto* q = g2->AddComponent<TestPlayer>();
    NetworkReader r(update.Data().data(), update.Size());
    q->OnDeserialize(r, false);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(q->isReady);
    EXPECT_EQ(q->playerId, 1);
    EXPECT_FALSE(q->isRematchReady);

    // Unknown bits or a short message change nothing.
    const std::vector<std::vector<uint8_t>> bad = {
        {0x10}, {0x09, 0x00}, {0x01, 0x02}, {0x01, 0x01, 0x00}};
    for (const auto& b : bad) {
        NetworkReader br(b.data(), b.size());
        q->OnDeserialize(br, false);
        EXPECT_TRUE(br.Failed());
    }
    EXPECT_TRUE(q->isReady);
    EXPECT_EQ(q->playerId, 1);
}

}  // namespace
