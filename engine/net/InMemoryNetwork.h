#pragma once
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace Engine::Net {

// Wires transports together inside one process, so two Worlds stepped in turn
// can play host and client. A packet sent by one side waits in the other side's
// queue until that side polls; closing a side tells the other one at once.
// Transports keep the network's state alive, so they may outlive this object.
class InMemoryNetwork {
public:
    InMemoryNetwork();
    ~InMemoryNetwork();

    // A transport that listens at, or connects to, the given address.
    std::unique_ptr<Transport> CreateTransport(const std::string& address);

    // Packets sent and not yet polled, over every link (for tests).
    size_t PendingPackets() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine::Net
