/*
 * Turns a connection's player references into objects, in the order they were added, skipping
 * references that have gone empty.
 */
#include "engine/net/NetworkConnection.h"

#include "engine/net/NetworkIdentity.h"
#include "engine/scene/GameObject.h"

namespace Engine::Net {

std::vector<GameObject*> NetworkConnection::playerObjects() const {
    std::vector<GameObject*> out;
    for (const auto& p : players_)
        if (auto* id = p.Get()) out.push_back(&id->gameObject());
    return out;
}

}  // namespace Engine::Net
