#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/relay/RelayRecords.h"

namespace Services {

// The relay's frames, one per packet, the same over every carrier. A device
// sends requests (each with its request id, answered by a reply of the same
// id), heartbeats and packets for another node of its match; the service
// sends replies, membership news, relayed packets and refusals.
enum class RelayFrame : uint8_t {
    List = 1,
    Create = 2,
    Join = 3,
    Drop = 4,
    Destroy = 5,
    SetListed = 6,
    Heartbeat = 7,
    Send = 8,
    // Service to device.
    Reply = 64,
    PeerJoined = 65,
    PeerLeft = 66,
    MatchClosed = 67,
    Data = 68,
    Refused = 69,
};

struct RelayRequest {
    RelayFrame kind = RelayFrame::Heartbeat;
    uint32_t requestId = 0;
    RelayListRequest list;
    RelayCreateRequest create;
    RelayJoinRequest join;
    uint64_t networkId = 0;  // drop, destroy, set listed
    uint32_t nodeId = 0;     // drop; the target of a send
    bool listed = false;     // set listed
    int domain = 0;
    std::span<const uint8_t> payload;  // send: the packet, a view into the frame
};

struct RelayReply {
    RelayFrame request = RelayFrame::List;  // which request it answers
    uint32_t requestId = 0;
    RelayError error;
    std::vector<RelayMatchInfo> matches;  // list
    RelayCurrentMatch match;              // create, join
};

// What a device receives.
struct RelayMessage {
    RelayFrame kind = RelayFrame::Reply;
    RelayReply reply;
    uint64_t networkId = 0;            // peer joined / left, match closed
    uint32_t nodeId = 0;               // peer joined / left; the sender of data
    RelayError error;                  // match closed, refused
    std::span<const uint8_t> payload;  // data, a view into the frame
};

class RelayProtocol {
public:
    static constexpr size_t MaxNameBytes = 128;
    static constexpr size_t MaxPasswordBytes = 64;
    static constexpr size_t MaxPageSize = 100;
    // A request other than a packet.
    static constexpr size_t MaxControlBytes = 1024;
    // A relayed packet: one network message with its header, as the ENet transport takes.
    static constexpr size_t MaxPacketBytes = 65535 + 4;
    static constexpr size_t FrameHeaderBytes = 5;
    static constexpr size_t MaxFrameBytes = MaxPacketBytes + FrameHeaderBytes;

    static std::vector<uint8_t> WriteRequest(const RelayRequest& request);
    static std::vector<uint8_t> WriteReply(const RelayReply& reply);
    static std::vector<uint8_t> WriteSend(uint32_t toNode, std::span<const uint8_t> packet);
    static std::vector<uint8_t> WriteData(uint32_t fromNode, std::span<const uint8_t> packet);
    static std::vector<uint8_t> WritePeer(RelayFrame kind, uint64_t networkId, uint32_t nodeId);
    static std::vector<uint8_t> WriteClosed(uint64_t networkId, const RelayError& why);
    static std::vector<uint8_t> WriteRefused(const RelayError& why);

    // Reads a device's frame. On failure `error` says why and, when the frame
    // got that far, `request.requestId` names the request to refuse.
    static bool ReadRequest(std::span<const uint8_t> frame, RelayRequest& request,
                            RelayError& error);
    // Reads a service frame; false for a malformed one.
    static bool ReadMessage(std::span<const uint8_t> frame, RelayMessage& message);
};

}  // namespace Services
