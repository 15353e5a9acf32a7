/*
 * Runs one set of checks against two transports, in memory and over ENet, and then checks
 * behaviour that each has alone. A transport hands out what happened through Poll, so a Side
 * gathers the events in a list and the tests make their claims about that list. PumpUntil polls
 * the sides it is given, round after round, until a condition on those lists holds or the time is
 * up. A server has to be started before its client connects, and with ENet the port it was given
 * must first be read back and put in the client's settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/EnetTransport.h"
#include "engine/net/InMemoryNetwork.h"

using namespace Engine::Net;
using Bytes = std::vector<uint8_t>;
using Kind = TransportEvent::Kind;

namespace {

// Collects what each side's Poll hands out.
struct Side {
    std::unique_ptr<Transport> t;
    std::vector<TransportEvent> events;

    // Appends to what earlier calls gathered and never clears the list, so counts cover the whole
    // life of the Side.
    void Pump() {
        TransportEvent e;
        while (t->Poll(e)) events.push_back(std::move(e));
    }
    size_t Count(Kind k) const {
        size_t n = 0;
        for (auto& e : events) n += e.kind == k;
        return n;
    }
    // Keeps arrival order, so comparing the result with the list of sent packets checks order and
    // number as well as content.
    std::vector<Bytes> Packets() const {
        std::vector<Bytes> out;
        for (auto& e : events)
            if (e.kind == Kind::Data) out.push_back(e.data);
        return out;
    }
    // Zero stands for "no connection yet"; the fixture's SetUp asserts that real ids differ from
    // it.
    ConnectionId FirstConnected() const {
        for (auto& e : events)
            if (e.kind == Kind::Connected) return e.connection;
        return 0;
    }
};

// Steps both sides until the condition holds; bounded so a lost packet fails
// the test instead of hanging it.
bool PumpUntil(std::vector<Side*> sides, const std::function<bool()>& done) {
    // A steady clock keeps the limit right even if the system time is changed during a run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each listed side is polled before the condition is tested, so it sees this round's
        // events. A side left out of the list is not polled at all, which some tests use to keep a
        // peer quiet.
        for (auto* s : sides) s->Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The same checks run against both transports.
class TransportContract : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal assertion here returns from SetUp only, but GoogleTest then skips the test body, so
    // the tests can count on a live link and valid ids.
    void SetUp() override {
        // The parameter is a C string; wrapping it makes the comparison look at the text and not
        // at the pointer.
        if (std::string(GetParam()) == "memory") {
            net_ = std::make_unique<InMemoryNetwork>();
            server_.t = net_->CreateTransport("host");
            ASSERT_TRUE(server_.t->StartServer());
            client_.t = net_->CreateTransport("host");
        } else {
            EnetTransport::Settings s;
            s.port = 0;  // let the system pick a free loopback port
            s.timeoutMs = 1000;
            auto server = std::make_unique<EnetTransport>(s);
            ASSERT_TRUE(server->StartServer());
            // The real port is known only once StartServer has bound it. The same settings object
            // then carries it, and the time-out, to the client.
            s.port = server->BoundPort();
            server_.t = std::move(server);
            client_.t = std::make_unique<EnetTransport>(s);
        }
        // True means only that the attempt began. Whether it worked arrives later as a Connected
        // or Disconnected event, hence the wait below.
        ASSERT_TRUE(client_.t->Connect());
        ASSERT_TRUE(PumpUntil({&server_, &client_}, [&] {
            return server_.Count(Kind::Connected) == 1 && client_.Count(Kind::Connected) == 1;
        }));
        // The two ends name the link separately: toClient_ is the server's id for it, toServer_
        // the client's. Each is valid only with the transport that reported it.
        toClient_ = server_.FirstConnected();
        toServer_ = client_.FirstConnected();
        ASSERT_NE(toClient_, 0u);
        ASSERT_NE(toServer_, 0u);
    }

    // Declared before the sides so that it is destroyed after them, since the in-memory transports
    // were created from it. It stays null in the ENet run.
    std::unique_ptr<InMemoryNetwork> net_;
    Side server_, client_;
    ConnectionId toClient_ = 0, toServer_ = 0;
};

TEST_P(TransportContract, PacketsArriveWholeAndInOrderBothWays) {
    std::vector<Bytes> sent;
    for (int i = 0; i < 200; ++i) {
        // Sizes vary from packet to packet: i = 18 gives 1 + 666 = 667 bytes and i = 19 gives 1 +
        // 3 = 4. Each packet is filled with its own index, so one that is swapped, cut or merged
        // shows up in the comparison.
        Bytes p(1 + (i * 37) % 700, static_cast<uint8_t>(i));
        sent.push_back(p);
        ASSERT_TRUE(client_.t->Send(toServer_, p));
    }
    // This is more than one UDP datagram can carry, so over ENet it has to be split up and joined
    // again.
    Bytes big(65539, 0xAB);  // the largest message a peer may send
    ASSERT_TRUE(server_.t->Send(toClient_, big));
    ASSERT_TRUE(PumpUntil({&server_, &client_}, [&] {
        return server_.Count(Kind::Data) == sent.size() && client_.Count(Kind::Data) == 1;
    }));
    EXPECT_EQ(server_.Packets(), sent);
    EXPECT_EQ(client_.Packets().front(), big);
    for (auto& e : server_.events) {
        if (e.kind == Kind::Data) {
            EXPECT_EQ(e.connection, toClient_);
        }
    }
}

TEST_P(TransportContract, ClosingOneConnectionTellsThePeer) {
    // The id is dead for the client from here on, which is why the Send at the end must return
    // false.
    client_.t->Disconnect(toServer_);
    ASSERT_TRUE(
        PumpUntil({&server_, &client_}, [&] { return server_.Count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(client_.Count(Kind::Disconnected), 0u);  // the closing side knows already
    EXPECT_FALSE(client_.t->Send(toServer_, Bytes{1}));
}

TEST_P(TransportContract, StoppingTheServerDisconnectsItsClients) {
    // Only the client is polled after this, so news of the disconnect must reach it without
    // another Poll of the server.
    server_.t->Stop();
    EXPECT_FALSE(server_.t->IsActive());
    ASSERT_TRUE(PumpUntil({&client_}, [&] { return client_.Count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(client_.events.back().connection, toServer_);
}

INSTANTIATE_TEST_SUITE_P(Both, TransportContract, ::testing::Values("memory", "enet"));

TEST(InMemoryTransport, ConnectingToNobodyReportsDisconnected) {
    InMemoryNetwork net;
    Side c{net.CreateTransport("nobody"), {}};
    // Connect succeeds even with no server at the address; the failure comes as a single event
    // from the first Poll.
    ASSERT_TRUE(c.t->Connect());
    c.Pump();
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].kind, Kind::Disconnected);
}

TEST(InMemoryTransport, PacketsWaitUntilTheReceiverPolls) {
    InMemoryNetwork net;
    Side s{net.CreateTransport("a"), {}}, c{net.CreateTransport("a"), {}};
    ASSERT_TRUE(s.t->StartServer());
    ASSERT_TRUE(c.t->Connect());
    // Both sides take their connect events first: the client needs the id for Send, and the
    // server's next Pump then has the packet left to fetch.
    c.Pump();
    s.Pump();
    ASSERT_TRUE(c.t->Send(c.FirstConnected(), Bytes{1, 2}));
    EXPECT_EQ(net.PendingPackets(), 1u);
    s.Pump();
    EXPECT_EQ(net.PendingPackets(), 0u);
    EXPECT_EQ(s.Packets(), (std::vector<Bytes>{{1, 2}}));
}

TEST(InMemoryTransport, OneAddressHasOneServer) {
    InMemoryNetwork net;
    // Creating a transport does not claim the address, StartServer does, so two can exist for "x"
    // as long as one of them serves.
    auto a = net.CreateTransport("x");
    auto b = net.CreateTransport("x");
    EXPECT_TRUE(a->StartServer());
    EXPECT_FALSE(b->StartServer());
    a.reset();  // destroying a server frees its address
    EXPECT_TRUE(b->StartServer());
}

// A server on a free loopback port and a client connecting to it.
struct EnetPair {
    // Fatal assertions cannot be used in a constructor, so the outcome is kept in started for the
    // test to assert on.
    explicit EnetPair(uint32_t timeoutMs) {
        EnetTransport::Settings s;
        s.port = 0;
        s.timeoutMs = timeoutMs;
        auto server = std::make_unique<EnetTransport>(s);
        started = server->StartServer();
        s.port = server->BoundPort();
        srv.t = std::move(server);
        cli.t = std::make_unique<EnetTransport>(s);
        // The client tries to connect only if the server came up.
        started = started && cli.t->Connect();
    }
    Side srv, cli;
    bool started = false;
};

TEST(EnetTransport, SilentPeerIsDroppedAfterTheTimeout) {
    EnetPair pair(300);
    ASSERT_TRUE(pair.started);
    Side& srv = pair.srv;
    ASSERT_TRUE(PumpUntil({&srv, &pair.cli}, [&] { return srv.Count(Kind::Connected) == 1; }));
    // The client goes quiet (no polling, no acknowledgements): the server must
    // give up on it by itself.
    ASSERT_TRUE(srv.t->Send(srv.FirstConnected(), Bytes{1}));
    // Leaving the client out of the list is what silences it. The 300 ms time-out lies far inside
    // the ten seconds PumpUntil allows.
    EXPECT_TRUE(PumpUntil({&srv}, [&] { return srv.Count(Kind::Disconnected) == 1; }));
}

// A client busy for well over the time-out that keeps its link alive between
// the steps of its work stays connected, and what came meanwhile waits for it.
TEST(EnetTransport, APeerKeptAliveThroughLongWorkStaysAndMissesNothing) {
    EnetPair pair(1000);
    ASSERT_TRUE(pair.started);
    Side &srv = pair.srv, &cli = pair.cli;
    ASSERT_TRUE(PumpUntil({&srv, &cli}, [&] {
        return srv.Count(Kind::Connected) == 1 && cli.Count(Kind::Connected) == 1;
    }));
    // Two seconds of work in steps a tenth of the time-out long.
    constexpr uint8_t kPackets = 20;
    // Twenty rounds of 100 ms make two seconds, twice the time-out. The client is not polled in
    // the loop, so KeepAlive alone must hold the link and keep the packets for a later Poll.
    for (uint8_t i = 0; i < kPackets; ++i) {
        ASSERT_TRUE(srv.t->Send(srv.FirstConnected(), Bytes{i}));
        srv.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cli.t->KeepAlive();
    }
    // With >= a duplicate does not stall the wait; the exact comparison at the end catches it
    // instead.
    ASSERT_TRUE(PumpUntil({&srv, &cli}, [&] { return cli.Packets().size() >= kPackets; }));
    EXPECT_EQ(srv.Count(Kind::Disconnected), 0u);
    EXPECT_EQ(cli.Count(Kind::Disconnected), 0u);
    std::vector<Bytes> expected;
    for (uint8_t i = 0; i < kPackets; ++i) expected.push_back(Bytes{i});
    EXPECT_EQ(cli.Packets(), expected);
}

TEST(EnetTransport, ConnectingToAClosedPortFailsWithinTheTimeout) {
    EnetTransport::Settings s;
    s.port = 0;
    // Borrows a port from the system and gives it back, which yields a number that was free a
    // moment ago.
    auto probe = std::make_unique<EnetTransport>(s);
    ASSERT_TRUE(probe->StartServer());
    s.port = probe->BoundPort();
    probe.reset();  // nobody listens there now
    s.timeoutMs = 300;
    Side cli{std::make_unique<EnetTransport>(s), {}};
    ASSERT_TRUE(cli.t->Connect());
    EXPECT_TRUE(PumpUntil({&cli}, [&] { return cli.Count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(cli.Count(Kind::Connected), 0u);
}

}  // namespace
