#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Net {

// Connection handle of a transport; 0 is never a valid connection.
using ConnectionId = uint32_t;

struct TransportEvent {
    enum class Kind { Connected, Disconnected, Data };
    Kind kind = Kind::Data;
    ConnectionId connection = 0;
    std::vector<uint8_t> data;  // one packet, for Data
};

// One device's end of the wire. Packets are delivered whole, reliably and in
// order (channel 0). Nothing happens behind the caller's back: events queue up
// until Poll takes them on the main thread. A peer that goes silent is
// reported Disconnected after a bounded time-out.
class Transport {
public:
    virtual ~Transport() = default;

    // Accepts connections at the transport's configured address. A server
    // sees each client as its own connection.
    virtual bool StartServer() = 0;
    // Connects to the configured server; Connected (or Disconnected on
    // failure) follows through Poll with the server's connection id.
    virtual bool Connect() = 0;
    virtual bool Send(ConnectionId connection, std::span<const uint8_t> packet) = 0;
    // Closes one connection; the other end sees Disconnected.
    virtual void Disconnect(ConnectionId connection) = 0;
    // Sends what is queued and takes the next event; false when none is waiting.
    virtual bool Poll(TransportEvent& event) = 0;
    // In the middle of long work: answers the peers' keep-alives and keeps
    // what arrived for the next Poll.
    virtual void KeepAlive() {}
    // Closes every connection and stops listening. No events follow.
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // A short text for log lines ("127.0.0.1:7777", "memory:host").
    virtual std::string Describe() const = 0;
};

}  // namespace Engine::Net
