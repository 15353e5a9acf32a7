/*
 * Carries packets between transports of one process by pushing events straight into the receiver's
 * queue, with no sockets or threads. A server registers its endpoint under its address; a client's
 * connect looks that up and stores a link on both sides. Sends and disconnects follow the link to
 * the peer, and polling takes events off the front of the transport's own queue. The transports
 * share one state, which refers to endpoints weakly.
 */
#include "engine/net/InMemoryNetwork.h"

#include <deque>
#include <map>
#include <vector>

namespace Engine::Net {

namespace {

struct Endpoint;

// Where a connection of one endpoint leads.
struct Link {
    // Weak, because linked endpoints point at each other and owning pointers would keep both
    // alive.
    std::weak_ptr<Endpoint> peer;
    // The id under which the peer knows this link; each side counts its own, so it may differ from
    // the local one.
    ConnectionId peerConnection = 0;
};

struct Endpoint {
    std::string address;
    bool listening = false;
    bool active = false;
    ConnectionId nextConnection = 1;
    std::map<ConnectionId, Link> links;
    std::deque<TransportEvent> events;

    // Events for an inactive endpoint are dropped, so active must be set before the first push.
    void Push(TransportEvent::Kind kind, ConnectionId c, std::vector<uint8_t> data = {}) {
        if (!active) return;
        TransportEvent e;
        e.kind = kind;
        e.connection = c;
        e.data = std::move(data);
        events.push_back(std::move(e));
    }
};

}  // namespace

struct InMemoryNetwork::State {
    std::map<std::string, std::weak_ptr<Endpoint>> servers;
    std::vector<std::weak_ptr<Endpoint>> all;
};

namespace {

class InMemoryTransport final : public Transport {
public:
    InMemoryTransport(std::shared_ptr<InMemoryNetwork::State> net, std::string address)
        : net_(std::move(net)), self_(std::make_shared<Endpoint>()) {
        self_->address = std::move(address);
        net_->all.push_back(self_);
    }
    ~InMemoryTransport() override { Stop(); }

    bool StartServer() override {
        if (self_->active) return false;
        auto& slot = net_->servers[self_->address];
        // An address is taken only while its endpoint is alive and listening; an expired slot is
        // simply reused.
        if (auto other = slot.lock(); other && other->listening) return false;
        slot = self_;
        self_->listening = true;
        self_->active = true;
        return true;
    }

    bool Connect() override {
        if (self_->active) return false;
        self_->active = true;
        ConnectionId mine = self_->nextConnection++;
        auto it = net_->servers.find(self_->address);
        auto server = it == net_->servers.end() ? nullptr : it->second.lock();
        if (!server || !server->listening || !server->active) {
            // With no server the call still succeeds and the failure arrives as an event, under an
            // id that has no link, so Send on it returns false.
            self_->Push(TransportEvent::Kind::Disconnected, mine);
            return true;
        }
        ConnectionId theirs = server->nextConnection++;
        self_->links[mine] = Link{server, theirs};
        server->links[theirs] = Link{self_, mine};
        server->Push(TransportEvent::Kind::Connected, theirs);
        self_->Push(TransportEvent::Kind::Connected, mine);
        return true;
    }

    bool Send(ConnectionId connection, std::span<const uint8_t> packet) override {
        auto it = self_->links.find(connection);
        if (it == self_->links.end()) return false;
        auto peer = it->second.peer.lock();
        if (!peer) return false;
        peer->Push(TransportEvent::Kind::Data, it->second.peerConnection,
                   std::vector<uint8_t>(packet.begin(), packet.end()));
        return true;
    }

    void Disconnect(ConnectionId connection) override {
        auto it = self_->links.find(connection);
        if (it == self_->links.end()) return;
        // Copied before the erase, which invalidates the iterator. Only the peer gets a
        // Disconnected event, queued behind any packets sent earlier.
        Link link = it->second;
        self_->links.erase(it);
        if (auto peer = link.peer.lock()) {
            peer->links.erase(link.peerConnection);
            peer->Push(TransportEvent::Kind::Disconnected, link.peerConnection);
        }
    }

    bool Poll(TransportEvent& event) override {
        if (self_->events.empty()) return false;
        event = std::move(self_->events.front());
        self_->events.pop_front();
        return true;
    }

    void Stop() override {
        if (!self_->active) return;
        while (!self_->links.empty()) Disconnect(self_->links.begin()->first);
        if (self_->listening) {
            auto it = net_->servers.find(self_->address);
            if (it != net_->servers.end() && it->second.lock() == self_) net_->servers.erase(it);
        }
        self_->listening = false;
        self_->active = false;
        // Unpolled events are discarded, but nextConnection is kept, so a restart hands out fresh
        // ids.
        self_->events.clear();
    }

    bool IsActive() const override { return self_->active; }
    std::string Describe() const override { return "memory:" + self_->address; }

private:
    std::shared_ptr<InMemoryNetwork::State> net_;
    std::shared_ptr<Endpoint> self_;
};

}  // namespace

InMemoryNetwork::InMemoryNetwork() : state_(std::make_shared<State>()) {}
InMemoryNetwork::~InMemoryNetwork() = default;

std::unique_ptr<Transport> InMemoryNetwork::CreateTransport(const std::string& address) {
    // Drops endpoints whose transport is gone, or the list would grow with each one created.
    std::erase_if(state_->all, [](const std::weak_ptr<Endpoint>& w) { return w.expired(); });
    return std::make_unique<InMemoryTransport>(state_, address);
}

size_t InMemoryNetwork::PendingPackets() const {
    size_t n = 0;
    // Only Data events count: a queue with one Connected and two packets adds 2.
    for (auto& w : state_->all)
        if (auto e = w.lock())
            for (auto& ev : e->events) n += ev.kind == TransportEvent::Kind::Data ? 1 : 0;
    return n;
}

}  // namespace Engine::Net
