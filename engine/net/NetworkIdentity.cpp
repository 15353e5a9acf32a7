/*
 * Ties an object's network state to its session. OnDestroy() and the destructor both hand the
 * object back to the session while its net id is set, and the component list is cached until the
 * World's structure count moves.
 */
#include "engine/net/NetworkIdentity.h"

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine::Net {

NetworkIdentity::~NetworkIdentity() {
    if (netId_ != 0)
        if (auto* s = session_.Get()) s->ForgetObject(*this);
}

NetworkSession* NetworkIdentity::session() const {
    return session_.Get();
}

// The vector behind the reference is refilled in place after a structure change, so callers that
// run callbacks take the copy from Behaviours().
const std::vector<NetworkBehaviour*>& NetworkIdentity::CachedBehaviours() const {
    const uint64_t now = world().structureChanges();
    if (!behavioursFilled_ || behavioursAt_ != now) {
        behaviours_ = gameObject().GetComponents<NetworkBehaviour>();
        behavioursAt_ = now;
        behavioursFilled_ = true;
    }
    return behaviours_;
}

std::vector<NetworkBehaviour*> NetworkIdentity::Behaviours() const {
    return CachedBehaviours();
}

bool NetworkIdentity::AnyBehaviourDirty() const {
    for (const NetworkBehaviour* b : CachedBehaviours())
        if (b->syncVarDirtyBits() != 0) return true;
    return false;
}

void NetworkIdentity::OnDestroy() {
    if (netId_ != 0)
        if (auto* s = session_.Get()) s->ForgetObject(*this);
}

// A net id of 0 means not spawned, which stops the destructor from forgetting the object again.
void NetworkIdentity::ResetNetworkState() {
    netId_ = 0;
    isServer_ = isClient_ = isLocalPlayer_ = hasAuthority_ = hasOwner_ = false;
    startedOnClient_ = false;
    ownerConnection_ = 0;
    playerControllerId_ = -1;
    session_.Reset();
}

}  // namespace Engine::Net
