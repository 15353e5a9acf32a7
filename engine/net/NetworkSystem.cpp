/*
 * Passes the World's fixed step, frame and keep-alive calls on to the one active session; while
 * the reference yields null, each does nothing.
 */
#include "engine/net/NetworkSystem.h"

#include "engine/net/NetworkSession.h"

namespace Engine::Net {

void NetworkSystem::SetActive(NetworkSession* session) {
    session_ = Ref<NetworkSession>(session);
}

void NetworkSystem::FixedStep(float) {
    if (auto* s = session_.Get()) s->SendDirtyState();
}

void NetworkSystem::KeepAlive() {
    if (auto* s = session_.Get()) s->KeepAlive();
}

void NetworkSystem::Frame(float) {
    if (auto* s = session_.Get()) s->Poll();
}

}  // namespace Engine::Net
