/*
 * Carries byte messages over an ENet host that acts either as a server with many peers or as a
 * client with one. A connection id is kept in two places that must agree: peers_ maps it to the
 * peer, and the peer's data pointer holds it for the way back. Poll drives the network, turning
 * ENet events into entries of pending_ and handing them out singly. It therefore has to be called
 * regularly for connections to progress and sends to leave. Stop tears everything down and allows
 * a new start.
 */
#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include <cstdlib>

namespace Engine::Net {

namespace {

// ENet wants one initialisation per process; it holds no state we depend on.
bool EnsureEnet() {
    // The static runs its initialiser once, so a failure is remembered and not retried. Cleanup is
    // registered only after success.
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

ENetHost* AsHost(void* p) {
    return static_cast<ENetHost*>(p);
}
ENetPeer* AsPeer(void* p) {
    return static_cast<ENetPeer*>(p);
}

ConnectionId IdOf(ENetPeer* peer) {
    // The id travels in the pointer's bits and is not an address to follow. Null reads as 0, the
    // mark of a peer without an id.
    return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(peer->data));
}

}  // namespace

EnetTransport::EnetTransport(Settings settings) : settings_(std::move(settings)) {}

EnetTransport::~EnetTransport() {
    Stop();
}

bool EnetTransport::CreateHost(bool server) {
    if (host_ || !EnsureEnet()) return false;
    ENetAddress address{};
    // A numeric address is tried first, so a name lookup, which can block, happens only when that
    // fails.
    if (enet_address_set_host_ip(&address, settings_.address.c_str()) != 0 &&
        enet_address_set_host(&address, settings_.address.c_str()) != 0)
        return false;
    address.port = settings_.port;
    // A client passes no local address and gets one peer slot. Both use a single channel, and the
    // two zeros leave bandwidth unlimited.
    ENetHost* host = enet_host_create(server ? &address : nullptr,
                                      server ? settings_.maxConnections : 1, 1, 0, 0);
    if (!host) return false;
    host->maximumPacketSize = settings_.maxPacketBytes;
    host_ = host;
    return true;
}

bool EnetTransport::StartServer() {
    return CreateHost(true);
}

bool EnetTransport::Connect() {
    if (!CreateHost(false)) return false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.address.c_str()) != 0 &&
        enet_address_set_host(&address, settings_.address.c_str()) != 0) {
        // Frees the host again; while host_ is set, CreateHost would refuse another attempt.
        Stop();
        return false;
    }
    address.port = settings_.port;
    // This only starts the handshake. True from Connect means the attempt is under way; the
    // outcome arrives through Poll.
    ENetPeer* peer = enet_host_connect(AsHost(host_), &address, 1, 0);
    if (!peer) {
        Stop();
        return false;
    }
    // Zero selects ENet's default limit. With minimum and maximum equal, the wait for an
    // acknowledgement is governed by timeoutMs rather than by the measured round trip.
    enet_peer_timeout(peer, 0, settings_.timeoutMs, settings_.timeoutMs);
    ConnectionId id = nextConnection_++;
    // Set before the host is next serviced, so Poll finds a nonzero id on the connect event and
    // does not treat it as an arriving client.
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers_[id] = peer;
    return true;
}

bool EnetTransport::Send(ConnectionId connection, std::span<const uint8_t> bytes) {
    auto it = peers_.find(connection);
    if (!host_ || it == peers_.end()) return false;
    // ENet copies the bytes, so the caller's buffer may be reused on return. True means queued,
    // not delivered.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(AsPeer(it->second), 0, packet) != 0) {
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetTransport::Disconnect(ConnectionId connection) {
    auto it = peers_.find(connection);
    if (it == peers_.end()) return;
    ENetPeer* peer = AsPeer(it->second);
    peer->data = nullptr;  // its disconnect event is ours, not news
    enet_peer_disconnect(peer, 0);
    // The id is invalid from here on, but its events already in pending_ are still handed out.
    peers_.erase(it);
}

bool EnetTransport::Poll(TransportEvent& out) {
    // Loops because some events produce no entry, such as the end of a connection we closed
    // ourselves.
    while (pending_.empty() && host_) {
        ENetEvent ev;
        int r = enet_host_service(AsHost(host_), &ev, 0);
        // Zero means nothing is waiting and a negative result is an error; both end this round.
        if (r <= 0) break;
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                ConnectionId id = IdOf(ev.peer);
                if (id == 0) {  // a client arriving at the server
                    id = nextConnection_++;
                    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                    enet_peer_timeout(ev.peer, 0, settings_.timeoutMs, settings_.timeoutMs);
                    peers_[id] = ev.peer;
                }
                pending_.push_back({TransportEvent::Kind::Connected, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                ConnectionId id = IdOf(ev.peer);
                // ENet reuses peer slots, so an id left here would be taken for that of the next
                // client.
                ev.peer->data = nullptr;
                if (id != 0 && peers_.erase(id))
                    pending_.push_back({TransportEvent::Kind::Disconnected, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                ConnectionId id = IdOf(ev.peer);
                if (id != 0 && ev.channelID == 0 && peers_.count(id)) {
                    TransportEvent e{TransportEvent::Kind::Data, id, {}};
                    e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                    pending_.push_back(std::move(e));
                }
                // A received packet belongs to the receiver, so it is freed whether its bytes were
                // copied or ignored.
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (pending_.empty()) {
        // Pushes out queued sends now instead of leaving them for the next service call.
        if (host_) enet_host_flush(AsHost(host_));
        return false;
    }
    out = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void EnetTransport::KeepAlive() {
    // Everything ENet has is taken (which acknowledges it) and kept, in order,
    // behind what was waiting already.
    std::deque<TransportEvent> kept = std::move(pending_);
    // Poll services the host only while this queue is empty. With A waiting and B and C arriving,
    // kept grows from A to A, B, C.
    pending_.clear();
    TransportEvent e;
    while (Poll(e)) kept.push_back(std::move(e));
    pending_ = std::move(kept);
}

void EnetTransport::Stop() {
    if (!host_) return;
    ENetHost* host = AsHost(host_);
    // Queued sends go out before the disconnect notices, since disconnecting at once discards what
    // a peer still has queued.
    enet_host_flush(host);
    for (auto& [id, p] : peers_) {
        AsPeer(p)->data = nullptr;
        enet_peer_disconnect_now(AsPeer(p), 0);
    }
    peers_.clear();
    pending_.clear();
    // Comes after the loop because the peers live in the host's memory.
    enet_host_destroy(host);
    host_ = nullptr;
}

std::string EnetTransport::Describe() const {
    return settings_.address + ":" + std::to_string(BoundPort());
}

uint16_t EnetTransport::BoundPort() const {
    return host_ ? AsHost(host_)->address.port : settings_.port;
}

}  // namespace Engine::Net
