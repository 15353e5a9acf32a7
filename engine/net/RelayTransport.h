#pragma once
#include <deque>
#include <map>
#include <memory>

#include "engine/net/RelayEndpoint.h"
#include "engine/net/Transport.h"

namespace Engine::Net {

// A transport over a relay match: the match's host is the server, each other
// device of the match is one of its connections; a joined device's only
// connection leads to the host. Packets go through the relay service, which
// holds the match. Start it once the match is created or joined.
class RelayTransport final : public Transport {
public:
    explicit RelayTransport(std::shared_ptr<RelayEndpoint> endpoint);
    ~RelayTransport() override;

    bool StartServer() override;
    bool Connect() override;
    bool Send(ConnectionId connection, std::span<const uint8_t> packet) override;
    void Disconnect(ConnectionId connection) override;
    bool Poll(TransportEvent& event) override;
    void Stop() override;
    bool IsActive() const override { return active_; }
    std::string Describe() const override;

private:
    bool Begin(bool server);
    ConnectionId AddPeer(RelayNodeId node);
    void CloseAll();

    std::shared_ptr<RelayEndpoint> endpoint_;
    bool active_ = false;
    bool server_ = false;
    uint64_t match_ = 0;
    ConnectionId nextConnection_ = 1;
    std::map<ConnectionId, RelayNodeId> nodes_;
    std::map<RelayNodeId, ConnectionId> connections_;
    std::deque<TransportEvent> pending_;
};

}  // namespace Engine::Net
