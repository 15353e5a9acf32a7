#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/relay/IRelayLink.h"
#include "services/relay/RelayRecords.h"

namespace Engine {
class World;
}
namespace Engine::Net {
class Transport;
}

namespace Services {

struct RelayClientSettings {
    // Seconds; default the steady clock (the World's clock with a World).
    std::function<double()> clock;
    // Sent when nothing else went out for this long, so the service knows the device is there.
    double heartbeatInterval = 1;
    // A request without an answer after this long is answered NoAnswer.
    double requestTimeout = 10;
    // Link events taken per poll.
    size_t maxEventsPerPoll = 512;
    // Relayed packets kept for a transport that does not read; beyond it the
    // device leaves its match.
    size_t maxQueuedPackets = 8192;
    std::function<void(const std::string&)> log;
};

// The match-maker client of the relay service. Every answer is delivered
// later through the poster (the World's dispatcher: the main thread), never
// inside the call. Once a match is created or joined, CreateTransport gives the
// networking layer its transport over that match. Use it from one thread.
class RelayClient {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using ListCallback = std::function<void(const RelayError&, const std::vector<RelayMatchInfo>&)>;
    using MatchCallback = std::function<void(const RelayError&, const RelayCurrentMatch&)>;
    using DoneCallback = std::function<void(const RelayError&)>;

    RelayClient(std::unique_ptr<IRelayLink> link, Poster poster, RelayClientSettings settings = {});
    // Answers through the World's dispatcher; the World's frames poll the
    // client. The client must not outlive the World.
    RelayClient(Engine::World& world, std::unique_ptr<IRelayLink> link,
                RelayClientSettings settings = {});
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    // Opens the link to the service. False when started already or the link
    // cannot open.
    bool Start();
    // Closes the link: the service drops this device from its match, which is
    // forgotten here. Answers not yet delivered are dropped.
    void Stop();
    bool IsStarted() const;
    bool IsConnected() const;

    void ListMatches(const RelayListRequest& request, ListCallback done);
    // On success this device is the host of the new match.
    void CreateMatch(const RelayCreateRequest& request, MatchCallback done);
    void JoinMatch(const RelayJoinRequest& request, MatchCallback done);
    // A device drops its own node; the host may drop the other device's.
    void DropConnection(uint64_t networkId, uint32_t nodeId, int domain, DoneCallback done);
    void DestroyMatch(uint64_t networkId, int domain, DoneCallback done);
    void SetMatchListed(uint64_t networkId, bool listed, int domain, DoneCallback done);

    // The match this device holds now.
    std::optional<RelayCurrentMatch> CurrentMatch() const;
    // Told (through the poster) when the held match ends without this device
    // asking: the host left or destroyed it, this device was dropped or timed
    // out, nobody joined in time, or the link was lost.
    void SetOnMatchClosed(DoneCallback onClosed);

    // A transport over the held match: a server on the host, a client elsewhere.
    std::unique_ptr<Engine::Net::Transport> CreateTransport();

    // Takes what the link brought; bounded work. The World does it every frame.
    void Poll();

    class Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace Services
