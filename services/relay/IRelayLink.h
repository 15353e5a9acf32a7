#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Services {

struct RelayLinkEvent {
    enum class Kind { Opened, Closed, Frame };
    Kind kind = Kind::Frame;
    std::vector<uint8_t> frame;
    std::string reason;  // for Closed
};

// A device's line to the relay service: in-process or over the network.
// Frames arrive whole and in order; nothing happens outside Poll.
class IRelayLink {
public:
    virtual ~IRelayLink() = default;
    // Starts opening; Opened (or Closed) follows through Poll.
    virtual bool Open() = 0;
    // Frames sent before Opened wait for it.
    virtual bool Send(std::span<const uint8_t> frame) = 0;
    virtual bool Poll(RelayLinkEvent& event) = 0;
    // Closes the line; the service takes this device out of its match.
    virtual void Close() = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace Services
