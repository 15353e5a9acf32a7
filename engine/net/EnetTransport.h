#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/net/Transport.h"

namespace Engine::Net {

// UDP transport over ENet: one reliable, ordered channel. The server binds to
// the configured address (loopback unless a setting says otherwise).
class EnetTransport final : public Transport {
public:
    struct Settings {
        std::string address = "127.0.0.1";
        uint16_t port = 7777;
        size_t maxConnections = 4;
        // A peer that stops answering is dropped after this long.
        uint32_t timeoutMs = 5000;
        // Largest packet taken from a peer: one message with its header.
        size_t maxPacketBytes = 65535 + 4;
    };

    explicit EnetTransport(Settings settings);
    ~EnetTransport() override;

    bool StartServer() override;
    bool Connect() override;
    bool Send(ConnectionId connection, std::span<const uint8_t> packet) override;
    void Disconnect(ConnectionId connection) override;
    bool Poll(TransportEvent& event) override;
    void KeepAlive() override;
    void Stop() override;
    bool IsActive() const override { return host_ != nullptr; }
    std::string Describe() const override;

    // The port actually bound (useful with port 0, which lets the system choose).
    uint16_t BoundPort() const;

private:
    bool CreateHost(bool server);

    Settings settings_;
    void* host_ = nullptr;  // ENetHost, kept out of the header
    std::map<ConnectionId, void*> peers_;
    ConnectionId nextConnection_ = 1;
    std::deque<TransportEvent> pending_;
};

}  // namespace Engine::Net
