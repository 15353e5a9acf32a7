#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine::Net {

class NetworkBehaviour;
class NetworkSession;

// Makes a scene object networked: its network id, what it was made from, who
// owns it. Objects made at run time name their template (assetId) so clients
// can build the same object; objects that are part of a scene carry a sceneId,
// unique within the scene, set by the scene's builder on every device alike.
class NetworkIdentity final : public Cloneable<NetworkIdentity> {
public:
    NetworkIdentity() = default;
    ~NetworkIdentity() override;

    std::string assetId;
    uint32_t sceneId = 0;
    // The object is meant to be driven by its owning client: the server does
    // not act for it on its own.
    bool localPlayerAuthority = false;

    uint32_t netId() const { return netId_; }
    bool isServer() const { return isServer_; }
    bool isClient() const { return isClient_; }
    bool isLocalPlayer() const { return isLocalPlayer_; }
    bool hasAuthority() const { return hasAuthority_; }
    bool isSceneObject() const { return sceneId != 0; }
    int playerControllerId() const { return playerControllerId_; }
    // Server side: the owning client connection (0 and false without one).
    bool hasOwner() const { return hasOwner_; }
    ConnectionId ownerConnection() const { return ownerConnection_; }
    NetworkSession* session() const;

    // The networked components of this object, in component order (the
    // order their state travels in).
    std::vector<NetworkBehaviour*> Behaviours() const;
    // Whether any of them has state changes to send.
    bool AnyBehaviourDirty() const;

    void OnDestroy() override;

private:
    friend class NetworkSession;
    void ResetNetworkState();

    uint32_t netId_ = 0;
    bool isServer_ = false;
    bool isClient_ = false;
    bool isLocalPlayer_ = false;
    bool hasAuthority_ = false;
    bool hasOwner_ = false;
    bool startedOnClient_ = false;
    ConnectionId ownerConnection_ = 0;
    int playerControllerId_ = -1;
    Ref<NetworkSession> session_;
    // Behaviours() as of the World's structure count behavioursAt_ (clones start empty).
    const std::vector<NetworkBehaviour*>& CachedBehaviours() const;
    mutable std::vector<NetworkBehaviour*> behaviours_;
    mutable uint64_t behavioursAt_ = 0;
    mutable bool behavioursFilled_ = false;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = SceneFields<NetworkIdentity>(
        &NetworkIdentity::assetId, &NetworkIdentity::localPlayerAuthority);
};

}  // namespace Engine::Net
