/*
 * Turns the traffic of one relay match into transport events, with a connection id standing for
 * each peer node. Starting goes through Begin, which claims the endpoint and notes the match;
 * AddPeer then fills two maps, id to node and node to id, that must change together. Poll
 * translates endpoint traffic into a queue and hands out one event a call, while Send and
 * Disconnect look the id up in the same maps.
 */
#include "engine/net/RelayTransport.h"

namespace Engine::Net {

RelayTransport::RelayTransport(std::shared_ptr<RelayEndpoint> endpoint)
    : endpoint_(std::move(endpoint)) {}

RelayTransport::~RelayTransport() {
    Stop();
}

bool RelayTransport::Begin(bool server) {
    if (active_ || !endpoint_ || endpoint_->MatchId() == 0) return false;
    // The match's host can start only as the server, a joined device only as a client.
    if (endpoint_->IsMatchHost() != server) return false;
    // Attach comes after the other checks, so a start they refuse leaves the endpoint unclaimed.
    if (!endpoint_->Attach()) return false;
    active_ = true;
    server_ = server;
    match_ = endpoint_->MatchId();
    return true;
}

ConnectionId RelayTransport::AddPeer(RelayNodeId node) {
    // The counter keeps running through Stop: a node that leaves as 1 and rejoins next becomes 2,
    // so an old id doesn't reach the new link.
    ConnectionId id = nextConnection_++;
    nodes_[id] = node;
    connections_[node] = id;
    pending_.push_back({TransportEvent::Kind::Connected, id, {}});
    return id;
}

bool RelayTransport::StartServer() {
    if (!Begin(true)) return false;
    // Devices that joined before the server started are connections already.
    for (RelayNodeId node : endpoint_->PeerNodes()) AddPeer(node);
    return true;
}

bool RelayTransport::Connect() {
    if (!Begin(false)) return false;
    AddPeer(endpoint_->HostNode());
    return true;
}

bool RelayTransport::Send(ConnectionId connection, std::span<const uint8_t> packet) {
    auto it = nodes_.find(connection);
    if (!active_ || it == nodes_.end() || endpoint_->MatchId() != match_) return false;
    return endpoint_->SendToNode(it->second, packet);
}

void RelayTransport::Disconnect(ConnectionId connection) {
    auto it = nodes_.find(connection);
    if (!active_ || it == nodes_.end()) return;
    RelayNodeId node = it->second;
    nodes_.erase(it);
    connections_.erase(node);
    // No event is queued for a close made here; a later PeerLeft for this node finds no entry and
    // is ignored.
    if (server_)
        endpoint_->DropPeer(node);
    else
        endpoint_->Leave();
}

void RelayTransport::CloseAll() {
    for (auto& [id, node] : nodes_)
        pending_.push_back({TransportEvent::Kind::Disconnected, id, {}});
    nodes_.clear();
    connections_.clear();
}

bool RelayTransport::Poll(TransportEvent& out) {
    if (active_ && pending_.empty()) {
        RelayTraffic t;
        // Stops at the first traffic that yields an event, leaving the rest with the endpoint.
        while (pending_.empty() && endpoint_->PollTraffic(t)) {
            if (t.match != match_) continue;  // an earlier match's leftovers
            auto it = connections_.find(t.node);
            switch (t.kind) {
                case RelayTraffic::Kind::PeerJoined:
                    // A node already added from PeerNodes at the start is not connected twice.
                    if (server_ && it == connections_.end()) AddPeer(t.node);
                    break;
                case RelayTraffic::Kind::PeerLeft:
                    if (it != connections_.end()) {
                        pending_.push_back({TransportEvent::Kind::Disconnected, it->second, {}});
                        nodes_.erase(it->second);
                        connections_.erase(it);
                    }
                    break;
                case RelayTraffic::Kind::Data:
                    if (it != connections_.end())
                        pending_.push_back(
                            {TransportEvent::Kind::Data, it->second, std::move(t.data)});
                    break;
                case RelayTraffic::Kind::Closed:
                    CloseAll();
                    break;
            }
        }
        // The match went away without a word (the client was stopped): the
        // connections are gone all the same.
        if (pending_.empty() && !nodes_.empty() && endpoint_->MatchId() != match_) CloseAll();
    }
    if (pending_.empty()) return false;
    out = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void RelayTransport::Stop() {
    if (!active_) return;
    // Leaves only the match this transport started on; if the endpoint holds another by now, that
    // one is kept.
    if (endpoint_->MatchId() == match_) endpoint_->Leave();
    endpoint_->Detach();
    nodes_.clear();
    connections_.clear();
    pending_.clear();
    active_ = false;
}

std::string RelayTransport::Describe() const {
    return "relay:" + (endpoint_ ? endpoint_->Describe() : std::string("none"));
}

}  // namespace Engine::Net
