#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Net {

// A device's place in a relay match, as the relay transport sees it. The
// match-maker client of the relay service implements it; the engine knows
// nothing of how matches are found or how the relay is reached.
using RelayNodeId = uint32_t;

struct RelayTraffic {
    enum class Kind { PeerJoined, PeerLeft, Data, Closed };
    Kind kind = Kind::Data;
    uint64_t match = 0;
    RelayNodeId node = 0;
    std::vector<uint8_t> data;  // one packet, for Data
};

class RelayEndpoint {
public:
    virtual ~RelayEndpoint() = default;

    // The match this device holds now; 0 when none.
    virtual uint64_t MatchId() const = 0;
    virtual bool IsMatchHost() const = 0;
    virtual RelayNodeId HostNode() const = 0;
    // The other devices of the match, by node.
    virtual std::vector<RelayNodeId> PeerNodes() const = 0;

    // One transport reads the traffic at a time.
    virtual bool Attach() = 0;
    virtual void Detach() = 0;

    virtual bool SendToNode(RelayNodeId node, std::span<const uint8_t> packet) = 0;
    // The host removes another device from its match.
    virtual void DropPeer(RelayNodeId node) = 0;
    // This device leaves its match (a host leaving ends it).
    virtual void Leave() = 0;
    // The next traffic event of the held match; false when none is waiting.
    virtual bool PollTraffic(RelayTraffic& traffic) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace Engine::Net
