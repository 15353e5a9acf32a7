#include "engine/net/NetworkIdentity.h"

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkSession.h"
#include "engine/scene/GameObject.h"

namespace Engine::Net {

NetworkIdentity::~NetworkIdentity() {
    if (netId_ != 0)
        if (auto* s = session_.Get()) s->ForgetObject(*this);
}

NetworkSession* NetworkIdentity::session() const {
    return session_.Get();
}

std::vector<NetworkBehaviour*> NetworkIdentity::Behaviours() const {
    return gameObject().GetComponents<NetworkBehaviour>();
}

void NetworkIdentity::OnDestroy() {
    if (netId_ != 0)
        if (auto* s = session_.Get()) s->ForgetObject(*this);
}

void NetworkIdentity::ResetNetworkState() {
    netId_ = 0;
    isServer_ = isClient_ = isLocalPlayer_ = hasAuthority_ = hasOwner_ = false;
    startedOnClient_ = false;
    ownerConnection_ = 0;
    playerControllerId_ = -1;
    session_.Reset();
}

}  // namespace Engine::Net
