#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
}

namespace Engine::Net {

class NetworkIdentity;

// The server's view of one client: the host's own local client or a remote
// device behind the transport.
class NetworkConnection {
public:
    NetworkConnection(ConnectionId id, bool isLocal, std::string address)
        : id_(id), isLocal_(isLocal), address_(std::move(address)) {}

    ConnectionId connectionId() const { return id_; }
    bool isLocal() const { return isLocal_; }
    // The client has its scene and takes objects, calls and state.
    bool isReady() const { return isReady_; }
    const std::string& address() const { return address_; }
    // Objects made for this client's players, in the order they were added.
    std::vector<GameObject*> playerObjects() const;

private:
    friend class NetworkSession;
    ConnectionId id_;
    bool isLocal_;
    std::string address_;
    bool isReady_ = false;
    std::vector<Ref<NetworkIdentity>> players_;
    std::set<uint32_t> visible_;  // objects this client has been sent
};

}  // namespace Engine::Net
