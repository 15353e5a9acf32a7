// The relay on loopback: one relay server on a thread of its own, devices in
// this thread, each with its own UDP link, as separate processes would be.
//   BM_RelayRoundTrip: a 39-byte message host -> relay -> client -> relay -> host.
//   BM_RelayMessagesPerSecond: 50 matches at once through one relay, each
//   joined device sending a burst to its host.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Transport.h"
#include "services/relay/EnetRelayLink.h"
#include "services/relay/RelayClient.h"
#include "services/relay/RelayEnetServer.h"
#include "services/relay/RelayService.h"

namespace {

using namespace Services;
using Engine::Net::Transport;
using Engine::Net::TransportEvent;

// Holds one running relay server and the service behind it; constructing it starts the server, so
// Port() can be read right after.
struct Relay {
    std::shared_ptr<RelayService> service = std::make_shared<RelayService>();
    std::unique_ptr<RelayEnetServer> server;
    Relay() {
        RelayEnetServerSettings s;
        // Port 0 lets the system pick a free port, so a run can't clash with a port already in
        // use. Device reads the real one from the server after Start.
        s.port = 0;
        server = std::make_unique<RelayEnetServer>(service, s);
        server->Start();
    }
};

// Callbacks that the clients hand over, waiting for Deliver to run them in this thread. All
// devices share this one queue, so waiting on one client may also run callbacks of another.
std::vector<std::function<void()>> inbox;

void Deliver() {
    // The queue is emptied before anything runs, because a callback may push a new one. That one
    // lands in the fresh inbox and waits for the next Deliver instead of growing the vector being
    // looped over.
    auto due = std::move(inbox);
    inbox.clear();
    for (auto& fn : due) fn();
}

std::unique_ptr<RelayClient> Device(Relay& relay) {
    EnetRelayLinkSettings s;
    s.port = relay.server->Port();
    auto c = std::make_unique<RelayClient>(
        std::make_unique<EnetRelayLink>(s),
        [](std::function<void()> fn) { inbox.push_back(std::move(fn)); });
    c->Start();
    return c;
}

// Drives the given clients and their callbacks until done() holds or the time is up. It spins
// without sleeping. With an empty client list done() must do the polling itself, as the last step
// of Pair::Open does.
bool Until(const std::function<bool()>& done, const std::vector<RelayClient*>& clients,
           double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        for (auto* c : clients) c->Poll();
        Deliver();
    }
    // Asks once more, since the last pass may have met the condition just as time ran out.
    return done();
}

// A host and a joined device with their transports connected.
struct Pair {
    std::unique_ptr<RelayClient> host, guest;
    std::unique_ptr<Transport> hostWire, guestWire;
    // 0 stands for not connected yet; Open waits until both are set.
    Engine::Net::ConnectionId hostToGuest = 0, guestToHost = 0;

    // The order matters: the guest needs the network id that the host has once its match is
    // created, and the host's transport is listening before the guest connects. A refused request
    // leaves its flag false, so it shows up as a timeout.
    bool Open(Relay& relay, const std::string& name) {
        host = Device(relay);
        guest = Device(relay);
        bool created = false, joined = false;
        RelayCreateRequest create;
        create.name = name;
        host->CreateMatch(create,
                          [&](const RelayError& e, const RelayCurrentMatch&) { created = e.Ok(); });
        if (!Until([&] { return created; }, {host.get()})) return false;
        hostWire = host->CreateTransport();
        hostWire->StartServer();
        RelayJoinRequest join;
        join.networkId = host->CurrentMatch()->networkId;
        guest->JoinMatch(join,
                         [&](const RelayError& e, const RelayCurrentMatch&) { joined = e.Ok(); });
        // The host is polled along with the guest because both live in this thread and nothing
        // else moves them forward.
        if (!Until([&] { return joined; }, {host.get(), guest.get()})) return false;
        guestWire = guest->CreateTransport();
        guestWire->Connect();
        return Until(
            [&] {
                TransportEvent e;
                while (hostWire->Poll(e))
                    if (e.kind == TransportEvent::Kind::Connected) hostToGuest = e.connection;
                while (guestWire->Poll(e))
                    if (e.kind == TransportEvent::Kind::Connected) guestToHost = e.connection;
                return hostToGuest && guestToHost;
            },
            {});
    }
};

// Waits for the next data packet on `to`; polling `from` sends what it queued,
// as each device's frame does.
bool NextData(Transport& from, Transport& to, TransportEvent& e) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    TransportEvent other;
    while (std::chrono::steady_clock::now() < end) {
        // Events arriving at the sender are dropped here, so a caller must not have data under way
        // in both directions.
        while (from.Poll(other)) {
        }
        while (to.Poll(e))
            if (e.kind == TransportEvent::Kind::Data) return true;
    }
    return false;
}

// Keeps a single message in flight, so the measured time is the latency of a full round trip
// rather than throughput.
void BM_RelayRoundTrip(benchmark::State& state) {
    Relay relay;
    Pair p;
    if (!p.Open(relay, "round-trip")) {
        state.SkipWithError("the pair did not connect");
        return;
    }
    const std::vector<uint8_t> message(39, 0x5A);
    TransportEvent e;
    for (auto _ : state) {
        p.hostWire->Send(p.hostToGuest, message);
        if (!NextData(*p.hostWire, *p.guestWire, e)) {
            state.SkipWithError("lost on the way out");
            return;
        }
        // Echoes the bytes that arrived rather than the original message, so the size check on the
        // way back covers both legs.
        p.guestWire->Send(p.guestToHost, e.data);
        if (!NextData(*p.guestWire, *p.hostWire, e) || e.data.size() != 39) {
            state.SkipWithError("lost on the way back");
            return;
        }
    }
    // Counts the payload once for each direction: 1000 iterations give 78000 bytes.
    state.SetBytesProcessed(state.iterations() * 39 * 2);
}
// Wall time is what counts, since the relay works on another thread whose CPU time this thread's
// clock would leave out.
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RelayMessagesPerSecond(benchmark::State& state) {
    const int matches = static_cast<int>(state.range(0));
    const int burst = 20;
    Relay relay;
    std::vector<Pair> pairs(matches);
    for (int i = 0; i < matches; ++i) {
        if (!pairs[i].Open(relay, "load-" + std::to_string(i))) {
            state.SkipWithError("a pair did not connect");
            return;
        }
    }
    const std::vector<uint8_t> message(39, 0x33);
    for (auto _ : state) {
        for (auto& p : pairs)
            for (int k = 0; k < burst; ++k) p.guestWire->Send(p.guestToHost, message);
        // A match leaves the count once, when its host's tally reaches exactly 20. After that its
        // host is no longer polled in this iteration, so the tally can't pass the burst and lower
        // the count twice.
        std::vector<int> got(matches, 0);
        int left = matches;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (left > 0 && std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < matches; ++i) {
                TransportEvent e;
                while (pairs[i].guestWire->Poll(e)) {
                }
                while (got[i] < burst && pairs[i].hostWire->Poll(e))
                    if (e.kind == TransportEvent::Kind::Data && ++got[i] == burst) --left;
            }
        }
        if (left > 0) {
            state.SkipWithError("messages were lost");
            return;
        }
    }
    // With 50 matches and bursts of 20, one iteration counts as 1000 messages.
    state.SetItemsProcessed(state.iterations() * matches * burst);
}
BENCHMARK(BM_RelayMessagesPerSecond)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
