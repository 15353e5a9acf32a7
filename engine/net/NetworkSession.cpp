/*
 * Runs a World's networking as server, client or host. Poll() turns transport events into
 * callbacks and packets, whose messages ServerMessage() and ClientMessage() dispatch by type;
 * SpawnObject(), SendCall() and SendDirtyState() work the other way, writing messages for ready
 * clients. objects_ maps net ids to references that may go empty, and both roles share it, so a
 * host's own client uses the server's objects instead of building copies. User callbacks may
 * destroy objects or stop the session, which is why references and flags are tested again after
 * many of them.
 */
#include "engine/net/NetworkSession.h"

#include <algorithm>
#include <cstdio>

#include "engine/net/MessageEnvelope.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/WireStream.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine::Net {

namespace {

// Bits of SpawnHead::flags. WriteSpawn() sets them for each receiving client and ClientSpawn()
// refuses a message with any other bit, so a new flag has to be known on both sides. A client's
// own player object carries 1 | 2 = 3.
constexpr uint8_t kFlagAuthority = 1;
constexpr uint8_t kFlagLocalPlayer = 2;

// What a spawn message says about the object before its state: a scene
// object by its scene id, any other by its template and where it stands.
struct SpawnHead {
    bool sceneObject = false;  // from the message type, not sent
    uint32_t netId = 0;
    uint32_t sceneId = 0;
    std::string assetId;
    Vector3 position;
    Quaternion rotation;
    uint8_t flags = 0;

    // One field list serves both directions, through WireWrite in WriteSpawn() and WireRead in
    // ClientSpawn(), so the order here is the wire format. sceneObject has to be set before the
    // call, because it picks the branch.
    template <class S>
    void Wire(S& s) {
        s(netId);
        if (sceneObject) {
            s(sceneId);
        } else {
            s(assetId);
            s(position, rotation);
        }
        s(flags);
    }
};

// The prefix, eight digits and the terminator take 11 characters, so the buffer holds any 32-bit
// value.
std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", v);
    return text;
}

// The entry for a message id among an object's behaviours.
const MessageTable::Entry* FindEntry(const std::vector<NetworkBehaviour*>& behaviours, uint32_t id,
                                     NetworkBehaviour** target) {
    // Components are asked in order and the first whose table knows the id wins. With two
    // components of one class on an object, calls therefore reach the first of them. Without a
    // match, *target is left as it was.
    for (auto* b : behaviours)
        if (const auto* e = b->Messages().Find(id)) {
            *target = b;
            return e;
        }
    return nullptr;
}

}  // namespace

NetworkSession::~NetworkSession() {
    // Transports close themselves; objects must not point back at us.
    for (auto& [netId, ref] : objects_)
        if (auto* id = ref.Get()) id->ResetNetworkState();
}

// Starts a new window once a second has passed and reports how many warnings the old one held
// back. A window opened at 10.0 is still open at 10.9 and closes on the first call from 11.0 on. A
// negative start counts as no window yet.
void NetworkSession::CloseWarningWindow() const {
    const double now = world().time.unscaledTime;
    if (warnWindowStart_ >= 0 && now - warnWindowStart_ < 1.0) return;
    if (warnsSuppressed_ > 0)
        world().log.Warning("[Net] " + std::to_string(warnsSuppressed_) +
                            " more warnings in the last second not shown");
    warnWindowStart_ = now;
    warnsInWindow_ = 0;
    warnsSuppressed_ = 0;
}

// Limits warnings to kMaxWarningsPerSecond per window, so a stream of damaged messages cannot
// flood the log. The surplus is counted, and Poll() also closes the window, so the count is
// reported even when no further warning comes. Error() has no such limit.
void NetworkSession::Warn(const std::string& m) const {
    CloseWarningWindow();
    if (warnsInWindow_ >= kMaxWarningsPerSecond) {
        ++warnsSuppressed_;
        return;
    }
    ++warnsInWindow_;
    world().log.Warning("[Net] " + m);
}
void NetworkSession::Error(const std::string& m) const {
    world().log.Error("[Net] " + m);
}

// ---- starting and stopping ----------------------------------------------------

bool NetworkSession::Activate() {
    auto& system = world().GetSystem<NetworkSystem>();
    // A World has one slot for an active session. The session that already holds it may pass
    // again, so a start that follows another start of the same session is not refused here.
    if (system.active() && system.active() != this) {
        Error("another network session already runs in this World");
        return false;
    }
    system.SetActive(this);
    if (!sceneLoadedHandler_) {
        // The handler captures a Ref and not a raw pointer, so a scene loaded after the session is
        // gone calls nothing. The stored handle keeps the handler from being added twice and lets
        // DeactivateIfIdle() remove it.
        Ref<NetworkSession> self(this);
        sceneLoadedHandler_ = world().sceneManager().sceneLoaded.Add([self](Scene& scene) {
            if (auto* s = self.Get()) s->OnSceneLoaded(scene);
        });
    }
    return true;
}

// On a host, StopClient() gets here while the server still runs and gives nothing back; the later
// call from StopServer() frees the World's slot and drops the scene handler.
void NetworkSession::DeactivateIfIdle() {
    if (serverActive_ || clientActive_) return;
    if (auto* system = world().TryGetSystem<NetworkSystem>())
        if (system->active() == this) system->SetActive(nullptr);
    if (sceneLoadedHandler_) {
        world().sceneManager().sceneLoaded.Remove(sceneLoadedHandler_);
        sceneLoadedHandler_ = 0;
    }
}

// A null transport starts a server without a link to remote clients, which is how a host can run
// with its local client alone. A transport is stored only once it has started, so after a failed
// start serverTransport_ and serverActive_ are unchanged, and the World's slot is given back
// unless a client still needs it.
bool NetworkSession::StartServer(std::unique_ptr<Transport> transport) {
    if (serverActive_) {
        Warn("the server is already running");
        return false;
    }
    if (!Activate()) return false;
    if (transport && !transport->StartServer()) {
        Error("could not start a server on " + transport->Describe());
        DeactivateIfIdle();
        return false;
    }
    serverTransport_ = std::move(transport);
    serverActive_ = true;
    OnStartServer();
    return true;
}

// The server comes up first, so a failed start leaves no client behind. OnStartServer() therefore
// runs before the local client exists; objects spawned there are shown to it later, when
// ClientReady() walks the spawned objects.
bool NetworkSession::StartHost(std::unique_ptr<Transport> transport) {
    if (clientActive_) {
        Warn("a client is already running");
        return false;
    }
    if (!StartServer(std::move(transport))) return false;
    clientActive_ = true;
    localClient_ = true;
    clientConnected_ = false;
    clientReady_ = false;
    AddConnection(LocalConnection, true, "local");
    // The local client's connect is reported on the next Poll, like a remote one.
    localConnectPending_ = true;
    OnStartClient();
    return true;
}

// True means that the attempt is under way, not that the link is up. clientConnected_ turns true
// when Poll() takes the transport's Connected event, and until then ClientReady() refuses.
bool NetworkSession::StartClient(std::unique_ptr<Transport> transport) {
    if (clientActive_) {
        Warn("a client is already running");
        return false;
    }
    if (!transport) {
        Error("a client needs a transport");
        return false;
    }
    if (!Activate()) return false;
    if (!transport->Connect()) {
        Error("could not connect to " + transport->Describe());
        DeactivateIfIdle();
        return false;
    }
    clientTransport_ = std::move(transport);
    clientActive_ = true;
    localClient_ = false;
    clientConnected_ = false;
    clientReady_ = false;
    OnStartClient();
    return true;
}

void NetworkSession::StopHost() {
    StopClient();
    StopServer();
}

// The flags go down before anything else, so a StopClient() made from a callback during the
// teardown returns at once. A host's client loses its connection and the objects' client flags,
// but the objects stay because the server still runs them. A remote client closes its transport
// and gives up its copies.
void NetworkSession::StopClient() {
    if (!clientActive_) return;
    bool wasLocal = localClient_;
    clientActive_ = false;
    clientConnected_ = false;
    clientReady_ = false;
    localClient_ = false;
    localConnectPending_ = false;
    // Packets queued before the stop could otherwise reach a local client started later.
    localToClient_.clear();
    if (wasLocal) {
        connections_.erase(LocalConnection);
        for (auto& [netId, ref] : objects_)
            if (auto* id = ref.Get()) {
                id->isClient_ = false;
                id->startedOnClient_ = false;
                id->isLocalPlayer_ = false;
            }
    } else {
        if (clientTransport_) clientTransport_->Stop();
        clientTransport_.reset();
        DestroyClientObjects();
    }
    OnStopClient();
    DeactivateIfIdle();
}

void NetworkSession::StopServer() {
    if (!serverActive_) return;
    // The local client goes first, while the connections and objects that its teardown touches
    // still exist.
    if (localClient_) StopClient();
    serverActive_ = false;
    if (serverTransport_) serverTransport_->Stop();
    serverTransport_.reset();
    connections_.clear();
    // The objects stay alive in the World when the server stops. They lose their net ids, so their
    // later destruction has nothing to forget here, and they can be spawned again by a new server.
    auto objects = std::move(objects_);
    objects_.clear();
    ++objectsChanges_;
    for (auto& [netId, ref] : objects)
        if (auto* id = ref.Get()) id->ResetNetworkState();
    OnStopServer();
    DeactivateIfIdle();
}

// The map is emptied and each identity reset before Destroy() is called, so the object's
// OnDestroy() sees net id 0 and does not come back through ForgetObject(). Copies made from
// templates are destroyed; scene objects belong to their scene and stay, to be matched again by
// scene id.
void NetworkSession::DestroyClientObjects() {
    auto objects = std::move(objects_);
    objects_.clear();
    ++objectsChanges_;
    for (auto& [netId, ref] : objects) {
        auto* id = ref.Get();
        if (!id) continue;
        bool scene = id->isSceneObject();
        id->ResetNetworkState();
        if (!scene) world().Destroy(&id->gameObject());
    }
}

void NetworkSession::OnDestroy() {
    // The component is going away: close the links without callbacks.
    if (serverTransport_) serverTransport_->Stop();
    if (clientTransport_) clientTransport_->Stop();
    serverTransport_.reset();
    clientTransport_.reset();
    serverActive_ = clientActive_ = localClient_ = false;
    connections_.clear();
    for (auto& [netId, ref] : objects_)
        if (auto* id = ref.Get()) id->ResetNetworkState();
    objects_.clear();
    ++objectsChanges_;
    localToClient_.clear();
    DeactivateIfIdle();
}

// ---- templates ------------------------------------------------------------------

void NetworkSession::RegisterPrefab(const std::string& assetId, Factory factory) {
    if (assetId.empty() || !factory) {
        Error("a template needs an asset id and a factory");
        return;
    }
    // A second registration under the same id replaces the first.
    prefabs_[assetId] = Prefab{std::move(factory)};
}

void NetworkSession::RegisterPrefab(GameObject& templateObject) {
    auto* id = templateObject.GetComponent<NetworkIdentity>();
    if (!id || id->assetId.empty()) {
        Error("template " + templateObject.name + " has no NetworkIdentity with an asset id");
        return;
    }
    // The factory keeps a reference to the template, so a template destroyed later yields null,
    // which the callers report as having made no object. A copy takes over assetId but not
    // sceneId, so it is spawned by its template and is not taken for a scene object.
    Ref<GameObject> tmpl(&templateObject);
    prefabs_[id->assetId] = Prefab{[tmpl](World& w) -> GameObject* {
        auto* t = tmpl.Get();
        return t ? w.Instantiate(*t) : nullptr;
    }};
}

void NetworkSession::UnregisterPrefab(const std::string& assetId) {
    prefabs_.erase(assetId);
}

// ---- connections -----------------------------------------------------------------

NetworkConnection& NetworkSession::AddConnection(ConnectionId id, bool local, std::string address) {
    // An id that is already in the map gets a fresh record. The old NetworkConnection is destroyed
    // with its ready flag, player list and visible set, so pointers to it must not be kept.
    auto& slot = connections_[id];
    slot = std::make_unique<NetworkConnection>(id, local, std::move(address));
    return *slot;
}

void NetworkSession::RemoveConnection(ConnectionId id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    // Whatever the client owned is no longer anyone's to command.
    for (auto& [netId, ref] : objects_)
        if (auto* obj = ref.Get(); obj && obj->hasOwner_ && obj->ownerConnection_ == id) {
            obj->hasOwner_ = false;
            obj->ownerConnection_ = 0;
        }
    connections_.erase(it);
}

NetworkConnection* NetworkSession::FindConnection(ConnectionId id) {
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

std::vector<NetworkConnection*> NetworkSession::Connections() {
    std::vector<NetworkConnection*> out;
    for (auto& [id, c] : connections_) out.push_back(c.get());
    return out;
}

// Drops the remote clients while the server, its objects and a local client go on. The ids are
// gathered first because RemoveConnection() erases from the map being walked. OnServerDisconnect()
// is not called, so the clients' player objects remain, now without an owner.
void NetworkSession::CloseRemoteConnections() {
    if (!serverActive_) return;
    std::vector<ConnectionId> remote;
    for (auto& [id, c] : connections_)
        if (!c->isLocal()) remote.push_back(id);
    for (ConnectionId id : remote) RemoveConnection(id);
    if (serverTransport_) serverTransport_->Stop();
    serverTransport_.reset();
}

// The id is copied at the start because RemoveConnection() frees the object behind the reference.
// OnServerDisconnect() runs before that, while the player list can still be read. A Disconnected
// event that Poll() takes later for the same id finds no connection and does nothing. For the
// local client this amounts to StopClient(), without OnServerDisconnect().
void NetworkSession::Disconnect(NetworkConnection& connection) {
    ConnectionId id = connection.connectionId();
    if (connection.isLocal()) {
        StopClient();
        return;
    }
    if (serverTransport_) serverTransport_->Disconnect(id);
    if (auto* c = FindConnection(id)) OnServerDisconnect(*c);
    RemoveConnection(id);
}

// ---- server: objects -----------------------------------------------------------------

bool NetworkSession::Spawn(GameObject* object) {
    return SpawnObject(object, nullptr, false, -1);
}

bool NetworkSession::SpawnWithClientAuthority(GameObject* object, NetworkConnection& owner) {
    return SpawnObject(object, &owner, false, -1);
}

bool NetworkSession::AddPlayerForConnection(NetworkConnection& connection, GameObject* player,
                                            int controllerId) {
    return SpawnObject(player, &connection, true, controllerId);
}

// Shared path of the public spawn calls: it assigns the net id and owner, enters the object in
// objects_, starts its components and shows it to the clients that are ready. Clients that are not
// ready get the object when they report ready. A controller id of 0 or more marks a player object,
// -1 any other.
bool NetworkSession::SpawnObject(GameObject* object, NetworkConnection* owner, bool localPlayer,
                                 int controllerId) {
    if (!serverActive_) {
        Error("cannot spawn: the server is not running");
        return false;
    }
    if (!object) {
        Error("cannot spawn a missing object");
        return false;
    }
    auto* id = object->GetComponent<NetworkIdentity>();
    if (!id) {
        Error("cannot spawn " + object->name + ": it has no NetworkIdentity");
        return false;
    }
    if (id->netId_ != 0) {
        Warn(object->name + " is already spawned");
        return false;
    }
    id->netId_ = nextNetId_++;
    id->session_ = Ref<NetworkSession>(this);
    id->isServer_ = true;
    // An owned object is not the server's to drive, even when the owner is the host's own client;
    // StartOnLocalClient() turns hasAuthority_ on again in that case. Without an owner the server
    // has authority, unless localPlayerAuthority reserves the object for a client.
    if (owner) {
        id->hasOwner_ = true;
        id->ownerConnection_ = owner->connectionId();
        id->hasAuthority_ = false;
    } else {
        id->hasAuthority_ = !id->localPlayerAuthority;
    }
    if (localPlayer && owner) {
        id->playerControllerId_ = controllerId;
        owner->players_.push_back(Ref<NetworkIdentity>(id));
    }
    uint32_t netId = id->netId_;
    // Entered before the callbacks run, so OnStartServer() can already find the object by its id,
    // and destroying it there takes the entry out again through ForgetObject().
    objects_[netId] = Ref<NetworkIdentity>(id);
    ++objectsChanges_;

    Ref<NetworkIdentity> ref(id);
    // The variables are registered before user code gets a chance to set them. OnStartServer() may
    // destroy the object, so the reference is tested after each call, and the spawn then reports
    // failure.
    for (auto* b : id->Behaviours()) {
        b->SyncVars();
        b->OnStartServer();
        if (!ref) return false;
    }
    // The full state carries everything set so far.
    for (auto* b : id->Behaviours()) b->ClearAllDirtyBits();
    for (auto* c : Connections()) {
        if (!ref) break;
        if (c->isReady_ && FindConnection(c->connectionId()) == c) ShowToConnection(*id, *c);
    }
    return true;
}

void NetworkSession::SpawnSceneObjects() {
    if (!serverActive_) {
        Error("cannot spawn scene objects: the server is not running");
        return;
    }
    // The objects are gathered first and spawned afterwards, because activation and start
    // callbacks may change the World while it is being visited. References that went empty in
    // between are skipped. Spawned objects have a net id other than 0 and are left alone, so the
    // call can be repeated after another scene has loaded.
    std::vector<Ref<NetworkIdentity>> found;
    world().VisitObjects(
        [&](GameObject& g) {
            if (auto* id = g.GetComponent<NetworkIdentity>();
                id && id->isSceneObject() && id->netId_ == 0)
                found.emplace_back(id);
            return true;
        },
        true);
    for (auto& ref : found) {
        auto* id = ref.Get();
        if (!id) continue;
        id->gameObject().SetActive(true);
        if (ref) SpawnObject(&id->gameObject(), nullptr, false, -1);
    }
}

void NetworkSession::ShowToConnection(NetworkIdentity& identity, NetworkConnection& connection) {
    // Inserted before anything starts or is sent: SendCall() picks its receivers from this set, so
    // a remote call made inside one of the local start callbacks already reaches the host's
    // client.
    connection.visible_.insert(identity.netId_);
    if (connection.isLocal()) {
        StartOnLocalClient(identity);
        return;
    }
    NetworkWriter w;
    if (!WriteSpawn(w, identity, connection)) {
        Error("spawn of " + identity.gameObject().name + " not sent: " + w.Error());
        return;
    }
    SendToConnection(connection, w);
}

// The host's counterpart of ClientSpawn(). Nothing is built or decoded, because the object is the
// server's own, but the callbacks come in the same order: PreStartClient(), OnStartClient(), then
// authority and local player where they apply. startedOnClient_ keeps them from running twice when
// an object is shown again; StopClient() clears it, so a client started later gets them anew.
void NetworkSession::StartOnLocalClient(NetworkIdentity& identity) {
    if (identity.startedOnClient_ || !clientActive_ || !localClient_) return;
    identity.startedOnClient_ = true;
    identity.isClient_ = true;
    bool owned = identity.hasOwner_ && identity.ownerConnection_ == LocalConnection;
    if (owned) identity.hasAuthority_ = true;
    identity.isLocalPlayer_ = owned && identity.playerControllerId_ >= 0;

    Ref<NetworkIdentity> ref(&identity);
    auto behaviours = identity.Behaviours();
    for (auto* b : behaviours) {
        b->PreStartClient();
        if (!ref) return;
    }
    for (auto* b : behaviours) {
        b->OnStartClient();
        if (!ref) return;
    }
    if (owned)
        for (auto* b : behaviours) {
            b->OnStartAuthority();
            if (!ref) return;
        }
    if (identity.isLocalPlayer_)
        for (auto* b : behaviours) {
            b->OnStartLocalPlayer();
            if (!ref) return;
        }
}

// Written anew for each client, because the flags say whether the receiver owns the object. A
// scene object sends neither template nor position, as the client finds it in its own copy of the
// scene.
bool NetworkSession::WriteSpawn(NetworkWriter& w, NetworkIdentity& identity,
                                NetworkConnection& to) {
    SpawnHead head;
    head.sceneObject = identity.isSceneObject();
    head.netId = identity.netId_;
    if (head.sceneObject) {
        head.sceneId = identity.sceneId;
    } else {
        head.assetId = identity.assetId;
        head.position = identity.transform().position();
        head.rotation = identity.transform().rotation();
    }
    if (identity.hasOwner_ && identity.ownerConnection_ == to.connectionId()) {
        head.flags |= kFlagAuthority;
        if (identity.playerControllerId_ >= 0) head.flags |= kFlagLocalPlayer;
    }
    size_t start =
        MessageEnvelope::Begin(w, head.sceneObject ? MessageType::SpawnScene : MessageType::Spawn);
    WireWrite{w}(head);
    WriteState(w, identity, true);
    return MessageEnvelope::Finish(w, start);
}

// Frames each component's state as a 16-bit length and that many bytes. The full state begins with
// the component count and holds them all in order; an update has no count, skips clean components
// and puts the index before each length. If only component 1 of three is dirty, the update holds
// index 1, its length and its bytes.
bool NetworkSession::WriteState(NetworkWriter& w, NetworkIdentity& identity, bool initial) {
    auto behaviours = identity.Behaviours();
    if (initial) w.WritePackedUInt32(static_cast<uint32_t>(behaviours.size()));
    for (size_t i = 0; i < behaviours.size(); ++i) {
        auto* b = behaviours[i];
        if (!initial && b->syncVarDirtyBits() == 0) continue;
        size_t mark = w.Size();
        if (!initial) w.WritePackedUInt32(static_cast<uint32_t>(i));
        size_t lengthAt = w.Size();
        // The length is known only after the component has written, so a zero holds its place
        // until PatchUInt16() fills it in. mark lies before the index, so a component that reports
        // nothing written is cut away together with its index and length.
        w.WriteUInt16(0);
        size_t begin = w.Size();
        bool wrote = b->OnSerialize(w, initial);
        size_t length = w.Size() - begin;
        if (!initial && !wrote) {
            w.Truncate(mark);
            continue;
        }
        // The length field has 16 bits: 65536 would be stored as 0, and the reader would take the
        // state bytes for the next component's header.
        if (length > 65535) {
            w.Fail("state of one component exceeds 65535 bytes");
            return false;
        }
        w.PatchUInt16(lengthAt, static_cast<uint16_t>(length));
    }
    return w.Ok();
}

// Called by an identity's OnDestroy() and destructor. It takes the object out of the map and the
// player lists, tells the remote clients that were shown it, and ends with a reset to net id 0,
// which keeps the second of the two callers from getting here.
void NetworkSession::ForgetObject(NetworkIdentity& identity) {
    uint32_t netId = identity.netId_;
    auto it = objects_.find(netId);
    if (it == objects_.end() || it->second.Get() != &identity) {
        // Already forgotten (or never ours); the ref may be empty mid-destruction.
        if (it != objects_.end() && !it->second) {
            objects_.erase(it);
            ++objectsChanges_;
        }
        identity.ResetNetworkState();
        return;
    }
    objects_.erase(it);
    ++objectsChanges_;
    if (serverActive_ && identity.isServer_) {
        NetworkWriter w;
        size_t start = MessageEnvelope::Begin(w, MessageType::Destroy);
        w.WritePackedUInt32(netId);
        MessageEnvelope::Finish(w, start);
        for (auto& [cid, c] : connections_) {
            std::erase_if(c->players_, [&](const Ref<NetworkIdentity>& p) {
                return !p || p.Get() == &identity;
            });
            // erase() returns how many entries it removed, so a client that was not shown the
            // object gets no Destroy message. The local client shares the object itself and needs
            // none.
            if (c->visible_.erase(netId) && !c->isLocal()) SendToConnection(*c, w);
        }
    }
    identity.ResetNetworkState();
}

// Holds back spawns, remote calls and state updates for this client until it reports ready again.
// Its visible set is kept. On the next ready it is shown the spawned objects again, and
// ClientSpawn() refreshes those it still has instead of building second copies.
void NetworkSession::SetClientNotReady(NetworkConnection& connection) {
    if (!connection.isReady_) return;
    connection.isReady_ = false;
    NetworkWriter w;
    size_t start = MessageEnvelope::Begin(w, MessageType::NotReady);
    MessageEnvelope::Finish(w, start);
    SendToConnection(connection, w);
}

void NetworkSession::SetAllClientsNotReady() {
    if (!serverActive_) return;
    for (auto* c : Connections()) SetClientNotReady(*c);
}

// Null stands both for an unknown id and for an entry whose object is already gone.
NetworkIdentity* NetworkSession::FindObject(uint32_t netId) const {
    auto it = objects_.find(netId);
    return it == objects_.end() ? nullptr : it->second.Get();
}

std::vector<NetworkIdentity*> NetworkSession::SpawnedObjects() const {
    std::vector<NetworkIdentity*> out;
    for (auto& [netId, ref] : objects_)
        if (auto* id = ref.Get()) out.push_back(id);
    return out;
}

// ---- client --------------------------------------------------------------------------

bool NetworkSession::ClientReady() {
    if (!clientActive_) {
        Error("cannot report ready: no client is running");
        return false;
    }
    // ClientAddPlayer() calls this each time, so a client that is already ready gets true without
    // a second Ready message.
    if (clientReady_) return true;
    if (!localClient_ && !clientConnected_) {
        Error("cannot report ready: not connected");
        return false;
    }
    clientReady_ = true;
    // The host skips the message and does the server's part directly. The flag goes up before
    // OnServerReady(), so objects spawned in that callback start at once, and startedOnClient_
    // keeps the loop from starting them again. The connection is looked up for each object because
    // a start callback may stop the client.
    if (localClient_) {
        if (auto* c = FindConnection(LocalConnection); c && !c->isReady_) {
            c->isReady_ = true;
            OnServerReady(*c);
            for (auto* id : SpawnedObjects())
                if (FindConnection(LocalConnection) == c) ShowToConnection(*id, *c);
        }
        return true;
    }
    // Scene objects are put to sleep before Ready goes out, so they are waiting when the server's
    // SpawnScene messages name them.
    PrepareSceneObjects();
    NetworkWriter w;
    size_t start = MessageEnvelope::Begin(w, MessageType::Ready);
    MessageEnvelope::Finish(w, start);
    SendToServer(w);
    return true;
}

bool NetworkSession::ClientAddPlayer(int controllerId) {
    if (!clientActive_) {
        Error("cannot add a player: no client is running");
        return false;
    }
    // Reporting ready is part of adding a player, which is why OnClientConnect() makes a single
    // call in either case. Ready goes out ahead of the request, so the server can show the new
    // player to this client as soon as it is spawned.
    if (!ClientReady()) return false;
    if (localClient_) {
        if (auto* c = FindConnection(LocalConnection)) OnServerAddPlayer(*c, controllerId);
        return true;
    }
    NetworkWriter w;
    size_t start = MessageEnvelope::Begin(w, MessageType::AddPlayer);
    w.WriteInt(controllerId);
    MessageEnvelope::Finish(w, start);
    SendToServer(w);
    return true;
}

void NetworkSession::PrepareSceneObjects() {
    // A client's scene objects wait, inactive, until the server spawns them.
    std::vector<GameObject*> waiting;
    // Gathered first and switched off afterwards, because SetActive() may run component code that
    // changes the World during the visit. Objects with a net id are already spawned and stay
    // active, so a later scene load does not disturb them.
    world().VisitObjects(
        [&](GameObject& g) {
            if (auto* id = g.GetComponent<NetworkIdentity>();
                id && id->isSceneObject() && id->netId_ == 0)
                waiting.push_back(&g);
            return true;
        },
        true);
    for (auto* g : waiting) g->SetActive(false);
}

void NetworkSession::OnSceneLoaded(Scene&) {
    // A host is left out because its scene objects are the server's own, and SpawnSceneObjects()
    // activates them.
    if (clientActive_ && !localClient_) PrepareSceneObjects();
}

// ---- default callbacks -------------------------------------------------------------------

void NetworkSession::OnServerDisconnect(NetworkConnection& connection) {
    // playerObjects() returns a copy, which matters here: as a player goes, ForgetObject() removes
    // it from the connection's own list. The same path sends Destroy to the other clients that
    // were shown the object.
    for (auto* g : connection.playerObjects()) world().Destroy(g);
}

void NetworkSession::OnServerAddPlayer(NetworkConnection& connection, int controllerId) {
    auto it = prefabs_.find(playerPrefab);
    if (playerPrefab.empty() || it == prefabs_.end()) {
        Error("no player template is registered");
        return;
    }
    GameObject* player = it->second.factory(world());
    if (!player) {
        Error("the player template made no object");
        return;
    }
    // Remote clients look the template up by the asset id in the spawn message. A factory that
    // leaves it empty would make an object they cannot build, so it gets the id under which the
    // template was found.
    if (auto* id = player->GetComponent<NetworkIdentity>(); id && id->assetId.empty())
        id->assetId = playerPrefab;
    AddPlayerForConnection(connection, player, controllerId);
}

void NetworkSession::OnClientConnect() {
    if (autoCreatePlayer)
        ClientAddPlayer(0);
    else
        ClientReady();
}

void NetworkSession::OnClientDisconnect() {
    StopClient();
}

// ---- sending -----------------------------------------------------------------------------

void NetworkSession::SendToConnection(NetworkConnection& connection, const NetworkWriter& packet) {
    // The local client's packets wait for the end of Poll() instead of being handled inside the
    // send. A remote call on the host therefore runs its body later, as on a remote client, and
    // not in the middle of the caller.
    if (connection.isLocal()) {
        localToClient_.push_back(packet.Data());
        return;
    }
    if (!serverTransport_ || !serverTransport_->Send(connection.connectionId(), packet.Data()))
        Warn("could not send to client " + std::to_string(connection.connectionId()));
}

void NetworkSession::SendToServer(const NetworkWriter& packet) {
    if (!clientTransport_ || !clientTransport_->Send(serverConnection_, packet.Data()))
        Warn("could not send to the server");
}

// Decides whether a call may be encoded at all. For a command the order counts: on a host an
// object of the server passes before the authority test, because the body then runs in place. On a
// remote client the object has to be spawned, this device must have authority over it, and the
// link must be up. A remote call needs a running server and an object spawned by it.
bool NetworkSession::CanSendCall(const NetworkBehaviour& from, uint32_t id,
                                 MessageKind kind) const {
    std::string name = from.MessageName(id);
    if (kind == MessageKind::Command) {
        if (!clientActive_) {
            world().log.Error("Command function " + name + " called on server.");
            return false;
        }
        if (from.isServer()) return true;  // the host runs it at once
        if (!from.isClient()) {
            Error("command " + name + " sent on an object that is not spawned");
            return false;
        }
        if (!from.hasAuthority()) {
            Warn("command " + name + " not sent: this device has no authority over the object");
            return false;
        }
        if (!clientConnected_) {
            Error("command " + name + " not sent: not connected");
            return false;
        }
        return true;
    }
    if (!serverActive_ || !from.isServer()) {
        world().log.Error("RPC Function " + name + " called on client.");
        return false;
    }
    return true;
}

void NetworkSession::SendCall(NetworkBehaviour& from, uint32_t id, MessageKind kind,
                              const NetworkWriter& w) {
    // An argument that could not be encoded leaves the writer failed, and the call is dropped
    // whole instead of going out cut short.
    if (w.Failed()) {
        Error(from.MessageName(id) + " not sent: " + w.Error());
        return;
    }
    uint32_t netId = from.netId();
    if (kind == MessageKind::Command) {
        SendToServer(w);
        return;
    }
    // A client that has not been shown the object would drop the call as one for an unknown
    // object, so it is left out. The host's own connection takes part like the others and gets the
    // call through its queue.
    for (auto* c : Connections())
        if (c->isReady_ && c->visible_.count(netId)) SendToConnection(*c, w);
}

// Writes one update for each dirty object and sends the same bytes to each remote client that can
// see it; unlike a spawn, an update holds nothing that depends on the receiver. The host's client
// is left out because it shares the objects and their values.
void NetworkSession::SendDirtyState() {
    if (!serverActive_) {
        clean_.valid = false;
        return;
    }
    // The last pass left every spawned object clean; nothing was marked dirty,
    // spawned, attached or removed since.
    World& here = world();
    const CleanCounts now{true, NetworkBehaviour::DirtyMarks(here), here.structureChanges(),
                          objectsChanges_};
    if (clean_.valid && clean_.marks == now.marks && clean_.structure == now.structure &&
        clean_.objects == now.objects)
        return;
    // The lists keep their room from step to step (a call made while one runs
    // starts lists of its own).
    std::vector<NetworkConnection*> remote = std::move(remoteScratch_);
    std::vector<NetworkIdentity*> spawned = std::move(spawnedScratch_);
    remote.clear();
    spawned.clear();
    for (auto& [connection, c] : connections_)
        if (!c->isLocal() && c->isReady_) remote.push_back(c.get());
    for (auto& [netId, ref] : objects_)
        if (auto* id = ref.Get()) spawned.push_back(id);
    for (auto* id : spawned) {
        if (!id->AnyBehaviourDirty()) continue;
        // Changes that nobody can see need not be kept: a client shown the object later gets the
        // full state with its spawn.
        bool anyone = std::any_of(remote.begin(), remote.end(), [&](NetworkConnection* c) {
            return c->visible_.count(id->netId_);
        });
        if (!anyone) {  // nothing is sent: the bits clear, nothing runs between
            for (auto* b : id->CachedBehaviours()) b->ClearAllDirtyBits();
            continue;
        }
        auto behaviours = id->Behaviours();
        NetworkWriter w;
        size_t start = MessageEnvelope::Begin(w, MessageType::StateUpdate);
        w.WritePackedUInt32(id->netId_);
        WriteState(w, *id, false);
        if (!MessageEnvelope::Finish(w, start)) {
            Error("state of " + id->gameObject().name + " not sent: " + w.Error());
        } else if (w.Size() > MessageEnvelope::HeaderSize) {
            for (auto* c : remote)
                if (c->visible_.count(id->netId_)) SendToConnection(*c, w);
        }
        for (auto* b : behaviours) b->ClearAllDirtyBits();
    }
    remoteScratch_ = std::move(remote);
    spawnedScratch_ = std::move(spawned);
    // What was marked during the pass (by a serializer, or a nested pass) is
    // after the counts taken at its start, so the next pass runs.
    clean_ = now;
}

// ---- receiving ----------------------------------------------------------------------------

void NetworkSession::KeepAlive() {
    if (serverTransport_) serverTransport_->KeepAlive();
    if (clientTransport_) clientTransport_->KeepAlive();
}

// One pass handles the pending local connect, then server events, client events and last the local
// client's queue. Each transport may deliver at most kMaxEventsPerPoll events per pass, so a busy
// peer cannot hold up the caller; the others are polled in a later pass.
void NetworkSession::Poll() {
    if (warnsSuppressed_ > 0) CloseWarningWindow();
    if (localConnectPending_ && serverActive_ && localClient_) {
        // Cleared before the callbacks, so the connect is reported once. The server side hears of
        // it first, and OnServerConnect() may already stop the client, which is why the flags are
        // tested again before OnClientConnect().
        localConnectPending_ = false;
        clientConnected_ = true;
        if (auto* c = FindConnection(LocalConnection)) OnServerConnect(*c);
        if (clientActive_ && localClient_) OnClientConnect();
    }
    TransportEvent e;
    int budget = kMaxEventsPerPoll;
    // The transport pointer is tested on each turn because a handler may stop the server, which
    // resets it.
    while (budget-- > 0 && serverTransport_ && serverTransport_->Poll(e)) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected:
                // A new connection starts out not ready, so it is shown no objects until its Ready
                // message arrives.
                OnServerConnect(AddConnection(e.connection, false, serverTransport_->Describe()));
                break;
            case TransportEvent::Kind::Disconnected:
                if (auto* c = FindConnection(e.connection)) {
                    // The callback runs while the connection and its player list still exist.
                    // Removal then goes by id, so it does nothing if the callback has already
                    // removed the connection.
                    OnServerDisconnect(*c);
                    RemoveConnection(e.connection);
                }
                break;
            case TransportEvent::Kind::Data:
                HandleServerPacket(e.connection, e.data);
                break;
        }
    }
    budget = kMaxEventsPerPoll;
    while (budget-- > 0 && clientTransport_ && clientTransport_->Poll(e)) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected:
                clientConnected_ = true;
                // Kept for two purposes: SendToServer() addresses its packets with this id, and
                // data from any other connection is ignored.
                serverConnection_ = e.connection;
                OnClientConnect();
                break;
            case TransportEvent::Kind::Disconnected:
                clientConnected_ = false;
                OnClientDisconnect();
                break;
            case TransportEvent::Kind::Data:
                if (e.connection == serverConnection_) HandleClientPacket(e.data);
                break;
        }
    }
    // Only what was queued before this pass, so two handlers answering each
    // other cannot keep the loop going.
    for (size_t n = localToClient_.size(); n > 0 && !localToClient_.empty(); --n) {
        // Taken off the queue before it is handled, because a handler may queue further packets or
        // empty the queue through StopClient().
        auto packet = std::move(localToClient_.front());
        localToClient_.pop_front();
        if (clientActive_ && localClient_) HandleClientPacket(packet);
    }
}

// A packet may hold several messages. Read() returns false at the end as well as on damage, and
// r.Failed() tells the two apart, so messages ahead of the damage have already been run. After
// each message the connection is looked up again, because its handler may have disconnected the
// client or stopped the server.
void NetworkSession::HandleServerPacket(ConnectionId connection, std::span<const uint8_t> packet) {
    NetworkConnection* from = FindConnection(connection);
    if (!serverActive_ || !from) return;
    NetworkReader r(packet);
    uint16_t type = 0;
    std::span<const uint8_t> payload;
    while (MessageEnvelope::Read(r, type, payload)) {
        ServerMessage(*from, type, payload);
        if (!serverActive_ || FindConnection(connection) != from) return;
    }
    if (r.Failed())
        Warn("damaged packet from client " + std::to_string(connection) + " dropped: " + r.Error());
}

void NetworkSession::HandleClientPacket(std::span<const uint8_t> packet) {
    if (!clientActive_) return;
    NetworkReader r(packet);
    uint16_t type = 0;
    std::span<const uint8_t> payload;
    while (MessageEnvelope::Read(r, type, payload)) {
        ClientMessage(type, payload);
        // A message handler may stop the client, and the rest of the packet is then left unread.
        if (!clientActive_) return;
    }
    if (r.Failed()) Warn("damaged packet from the server dropped: " + r.Error());
}

void NetworkSession::ServerMessage(NetworkConnection& from, uint16_t type,
                                   std::span<const uint8_t> payload) {
    NetworkReader r(payload);
    // Cases that have dealt with their message return. A break means that the payload did not
    // decode, and leads to the warning after the switch.
    switch (static_cast<MessageType>(type)) {
        case MessageType::Command:
            ServerCommand(from, payload);
            return;
        // A remote call that arrives at the server travels the wrong way, so its body is not run
        // and it is just reported: by name if the object and message are known, else by its hex
        // id, or as "?" if the call cannot be read.
        case MessageType::Rpc: {
            MessageEnvelope::Call call;
            std::string name = "?";
            if (MessageEnvelope::ReadCall(payload, call)) {
                name = Hex(call.messageId);
                NetworkBehaviour* target = nullptr;
                if (auto* id = FindObject(call.netId))
                    if (auto* e = FindEntry(id->Behaviours(), call.messageId, &target))
                        name = e->name;
            }
            world().log.Warning("RPC " + name + " called on server.");
            return;
        }
        case MessageType::Ready:
            if (!r.ExpectEnd()) break;
            // A further Ready from a client that is already ready is ignored. The flag goes up
            // before OnServerReady(), so an object spawned in that callback is sent at once; the
            // loop sends it again, and ClientSpawn() treats the repeat as a refresh.
            if (!from.isReady_) {
                from.isReady_ = true;
                OnServerReady(from);
                for (auto* id : SpawnedObjects())
                    if (from.isReady_) ShowToConnection(*id, from);
            }
            return;
        case MessageType::AddPlayer: {
            int controllerId = r.ReadInt();
            if (!r.ExpectEnd()) break;
            // One player object per connection: a repeated request would
            // otherwise make another for the same peer each time.
            if (!from.playerObjects().empty()) {
                Warn("client " + std::to_string(from.connectionId()) +
                     " asked for a second player; refused");
                return;
            }
            OnServerAddPlayer(from, controllerId);
            return;
        }
        default:
            Warn("message type " + std::to_string(type) + " from client " +
                 std::to_string(from.connectionId()) + " is not one a server takes; dropped");
            return;
    }
    Warn("damaged message type " + std::to_string(type) + " from client " +
         std::to_string(from.connectionId()) + " dropped: " + r.Error());
}

// The body runs only after a row of checks: the call must frame, name an object spawned here, name
// a message that one of its components declares as a command, and come from the owner. An object
// without an owner takes no commands this way. The host's own commands do not pass here, since
// SendCommand() runs them in place.
void NetworkSession::ServerCommand(NetworkConnection& from, std::span<const uint8_t> payload) {
    MessageEnvelope::Call call;
    std::string error;
    if (!MessageEnvelope::ReadCall(payload, call, &error)) {
        Warn("damaged command dropped: " + error);
        return;
    }
    NetworkIdentity* id = FindObject(call.netId);
    if (!id || !id->isServer_) {
        Warn("command " + Hex(call.messageId) + " for unknown object " +
             std::to_string(call.netId) + " dropped");
        return;
    }
    NetworkBehaviour* target = nullptr;
    const auto* e = FindEntry(id->Behaviours(), call.messageId, &target);
    if (!e) {
        Warn("command " + Hex(call.messageId) + " is not known by " + id->gameObject().name +
             "; dropped");
        return;
    }
    if (e->kind != MessageKind::Command) {
        world().log.Warning("RPC " + e->name + " called on server.");
        return;
    }
    // Only the client that owns an object may command it.
    if (!id->hasOwner_ || id->ownerConnection_ != from.connectionId()) {
        Warn("command " + e->name + " for " + id->gameObject().name + " from client " +
             std::to_string(from.connectionId()) +
             " dropped: that client has no authority over it");
        return;
    }
    NetworkReader args(call.args);
    if (!e->invoke(*target, args, error)) Warn("damaged command " + e->name + " dropped: " + error);
}

void NetworkSession::ClientMessage(uint16_t type, std::span<const uint8_t> payload) {
    auto kind = static_cast<MessageType>(type);
    // These kinds build, change or remove a remote client's copies. The host's client normally
    // gets remote calls and NotReady through its queue, and StartOnLocalClient() takes the place
    // of a spawn message.
    bool objectMessage = kind == MessageType::Spawn || kind == MessageType::SpawnScene ||
                         kind == MessageType::Destroy || kind == MessageType::StateUpdate;
    if (localClient_ && objectMessage) {
        // The host's client shares the server's objects; nothing may rebuild them.
        Warn("object message type " + std::to_string(type) + " on the host's client dropped");
        return;
    }
    switch (kind) {
        case MessageType::Rpc:
            ClientRpc(payload);
            return;
        case MessageType::Command: {
            MessageEnvelope::Call call;
            std::string name = "?";
            if (MessageEnvelope::ReadCall(payload, call)) {
                name = Hex(call.messageId);
                NetworkBehaviour* target = nullptr;
                if (auto* id = FindObject(call.netId))
                    if (auto* e = FindEntry(id->Behaviours(), call.messageId, &target))
                        name = e->name;
            }
            world().log.Warning("Command " + name + " called on client.");
            return;
        }
        case MessageType::Spawn:
            ClientSpawn(payload, false);
            return;
        case MessageType::SpawnScene:
            ClientSpawn(payload, true);
            return;
        case MessageType::Destroy:
            ClientDestroy(payload);
            return;
        case MessageType::StateUpdate:
            ClientStateUpdate(payload);
            return;
        case MessageType::NotReady: {
            NetworkReader r(payload);
            if (!r.ExpectEnd()) {
                Warn("damaged not-ready message dropped: " + r.Error());
                return;
            }
            // With the flag down, the next ClientReady() reports ready anew instead of returning
            // early.
            clientReady_ = false;
            OnClientNotReady();
            return;
        }
        default:
            Warn("message type " + std::to_string(type) + " is not one a client takes; dropped");
            return;
    }
}

// The client's mirror of ServerCommand(), without an owner test, because the server may call on
// any object this client knows. On a host, objects_ also holds objects that have not started on
// the local client; isClient_ is still false for those and their calls are dropped.
void NetworkSession::ClientRpc(std::span<const uint8_t> payload) {
    MessageEnvelope::Call call;
    std::string error;
    if (!MessageEnvelope::ReadCall(payload, call, &error)) {
        Warn("damaged remote call dropped: " + error);
        return;
    }
    NetworkIdentity* id = FindObject(call.netId);
    if (!id || !id->isClient_) {
        Warn("remote call " + Hex(call.messageId) + " for unknown object " +
             std::to_string(call.netId) + " dropped");
        return;
    }
    NetworkBehaviour* target = nullptr;
    const auto* e = FindEntry(id->Behaviours(), call.messageId, &target);
    if (!e) {
        Warn("remote call " + Hex(call.messageId) + " is not known by " + id->gameObject().name +
             "; dropped");
        return;
    }
    if (e->kind != MessageKind::Rpc) {
        world().log.Warning("Command " + e->name + " called on client.");
        return;
    }
    NetworkReader args(call.args);
    if (!e->invoke(*target, args, error))
        Warn("damaged remote call " + e->name + " dropped: " + error);
}

namespace {

// The framed component states of a spawn or update: (component index, bytes).
using StateChunks = std::vector<std::pair<uint32_t, std::span<const uint8_t>>>;

// Stores a view into the packet and not a copy, so the chunks must be used while the packet's
// bytes are still there. A length that runs past the end fails the reader and adds nothing.
bool ReadChunk(NetworkReader& r, uint32_t index, StateChunks& out) {
    uint16_t length = r.ReadUInt16();
    auto bytes = r.ReadBytes(length);
    if (r.Failed()) return false;
    out.emplace_back(index, bytes);
    return true;
}

}  // namespace

// False means that the message does not fit the object; the reason is in r and nothing has been
// applied. Damage inside one component's bytes is milder: the lengths keep components apart, so it
// is warned about, the others still get their state and the result is true. True is also returned
// when a component's reader destroys the object, so a caller that goes on with it tests its own
// reference.
bool NetworkSession::ApplyState(NetworkIdentity& identity, NetworkReader& r, bool initial) {
    // Framing first: nothing is applied from a message that does not frame.
    StateChunks chunks;
    auto behaviours = identity.Behaviours();
    if (initial) {
        uint32_t count = r.ReadPackedUInt32();
        if (r.Ok() && count != behaviours.size())
            r.Fail("full state for " + std::to_string(count) + " components, the object has " +
                   std::to_string(behaviours.size()));
        for (uint32_t i = 0; i < count && r.Ok(); ++i) ReadChunk(r, i, chunks);
    } else {
        // Indexes have to rise, so no component can appear twice: after 2, a second 2 or a 1 is
        // refused. Starting at -1 lets index 0 through, and the signed 64-bit type holds both -1
        // and any 32-bit index.
        int64_t last = -1;
        while (r.Ok() && r.Remaining() > 0) {
            uint32_t index = r.ReadPackedUInt32();
            if (r.Ok() && (index >= behaviours.size() || static_cast<int64_t>(index) <= last))
                r.Fail("state update names component " + std::to_string(index));
            last = index;
            if (r.Ok()) ReadChunk(r, index, chunks);
        }
    }
    if (!r.ExpectEnd()) return false;

    Ref<NetworkIdentity> ref(&identity);
    for (auto& [index, bytes] : chunks) {
        auto* b = behaviours[index];
        NetworkReader part(bytes);
        b->OnDeserialize(part, initial);
        if (!ref) return true;
        if (part.Failed() || part.Remaining() != 0) {
            std::string why = part.Failed() ? part.Error() : "trailing bytes";
            Warn("damaged state of " + identity.gameObject().name + " component " +
                 std::to_string(index) + ": " + why);
        }
    }
    return true;
}

// Decodes the head, checks the framing, finds or builds the object, fills in its identity, applies
// the state and runs the start callbacks. The state comes after PreStartClient() and before
// OnStartClient(), so the latter already sees the server's values.
void NetworkSession::ClientSpawn(std::span<const uint8_t> payload, bool sceneObject) {
    NetworkReader r(payload);
    SpawnHead head;
    head.sceneObject = sceneObject;
    WireRead{r}(head);
    const uint32_t netId = head.netId, sceneId = head.sceneId;
    const std::string& assetId = head.assetId;
    const Vector3 position = head.position;
    const Quaternion rotation = head.rotation;
    const uint8_t flags = head.flags;
    // Net id 0 stands for an object that is not spawned and scene id 0 for one outside a scene, so
    // neither is accepted from a message. The mask refuses unknown flag bits: 3 & ~3 is 0 and
    // passes, 4 & ~3 is 4 and fails.
    if (r.Ok() && (netId == 0 || (flags & ~(kFlagAuthority | kFlagLocalPlayer)) ||
                   (sceneObject && sceneId == 0)))
        r.Fail("bad object id or flags");
    if (r.Failed()) {
        Warn("damaged spawn message dropped: " + r.Error());
        return;
    }
    // Check the state's framing against a copy of the reader before building anything.
    {
        // r itself stays at the start of the state for ApplyState(), which can compare the count
        // with the real components once the object exists.
        NetworkReader probe(payload.subspan(r.Position()));
        uint32_t count = probe.ReadPackedUInt32();
        for (uint32_t i = 0; i < count && probe.Ok(); ++i) probe.ReadBytes(probe.ReadUInt16());
        if (!probe.ExpectEnd()) {
            Warn("damaged spawn message dropped: " + probe.Error());
            return;
        }
    }

    NetworkIdentity* id = FindObject(netId);
    // A known id means that the server shows the object again, for instance after this client
    // became ready a second time. The object is then kept and given the full state, and the start
    // callbacks do not run again.
    bool fresh = id == nullptr;
    if (fresh) {
        GameObject* object = nullptr;
        if (sceneObject) {
            world().VisitObjects(
                [&](GameObject& g) {
                    auto* candidate = g.GetComponent<NetworkIdentity>();
                    if (candidate && candidate->sceneId == sceneId && candidate->netId_ == 0)
                        object = &g;
                    return object == nullptr;
                },
                true);
            if (!object) {
                Warn("scene object " + std::to_string(sceneId) + " is not in the loaded scenes");
                return;
            }
            object->SetActive(true);
        } else {
            auto it = prefabs_.find(assetId);
            if (it == prefabs_.end()) {
                Warn("no template registered for \"" + assetId + "\"; spawn dropped");
                return;
            }
            object = it->second.factory(world());
            if (!object) {
                Warn("template \"" + assetId + "\" made no object");
                return;
            }
            object->transform().SetPositionAndRotation(position, rotation);
        }
        id = object->GetComponent<NetworkIdentity>();
        if (!id) {
            Warn("object made for \"" + assetId + "\" has no NetworkIdentity");
            if (!sceneObject) world().Destroy(object);
            return;
        }
        if (!sceneObject && id->assetId.empty()) id->assetId = assetId;
        id->netId_ = netId;
        id->session_ = Ref<NetworkSession>(this);
        id->isClient_ = true;
        id->hasAuthority_ = flags & kFlagAuthority;
        id->isLocalPlayer_ = flags & kFlagLocalPlayer;
        // With the net id, session and map entry in place, an object destroyed by one of the
        // callbacks below takes itself out of objects_ through ForgetObject().
        objects_[netId] = Ref<NetworkIdentity>(id);
        ++objectsChanges_;
    } else if (!sceneObject) {
        id->transform().SetPositionAndRotation(position, rotation);
    }

    Ref<NetworkIdentity> ref(id);
    if (fresh)
        for (auto* b : id->Behaviours()) {
            b->SyncVars();
            b->PreStartClient();
            if (!ref) return;
        }
    if (!ApplyState(*id, r, true)) {
        Warn("spawn of " + id->gameObject().name + " did not match the object: " + r.Error());
        // A new object that cannot take its state is undone. The identity is reset before
        // Destroy(), so nothing is left to forget, and a scene object goes back to waiting
        // inactive, where a later spawn can match it. An object that was known before stays as it
        // is, with its entry.
        if (fresh && ref) {
            objects_.erase(netId);
            ++objectsChanges_;
            bool scene = id->isSceneObject();
            id->ResetNetworkState();
            if (scene)
                id->gameObject().SetActive(false);
            else
                world().Destroy(&id->gameObject());
        }
        return;
    }
    if (!fresh || !ref) return;
    id->startedOnClient_ = true;
    auto behaviours = id->Behaviours();
    for (auto* b : behaviours) {
        b->OnStartClient();
        if (!ref) return;
    }
    if (id->hasAuthority_)
        for (auto* b : behaviours) {
            b->OnStartAuthority();
            if (!ref) return;
        }
    if (id->isLocalPlayer_)
        for (auto* b : behaviours) {
            b->OnStartLocalPlayer();
            if (!ref) return;
        }
}

void NetworkSession::ClientDestroy(std::span<const uint8_t> payload) {
    NetworkReader r(payload);
    uint32_t netId = r.ReadPackedUInt32();
    if (!r.ExpectEnd()) {
        Warn("damaged destroy message dropped: " + r.Error());
        return;
    }
    NetworkIdentity* id = FindObject(netId);
    if (!id) return;  // already gone here, e.g. with its scene
    Ref<NetworkIdentity> ref(id);
    // OnNetworkDestroy() runs while the net id still resolves to the object. The callback may
    // destroy the object itself, and ForgetObject() has then already cleared the entry.
    for (auto* b : id->Behaviours()) {
        b->OnNetworkDestroy();
        if (!ref) return;
    }
    // The entry and identity are cleared before Destroy(), so OnDestroy() finds net id 0 and does
    // nothing more. A scene object is switched off instead of destroyed, so the server can spawn
    // it again by its scene id.
    objects_.erase(netId);
    ++objectsChanges_;
    bool scene = id->isSceneObject();
    id->ResetNetworkState();
    if (scene)
        id->gameObject().SetActive(false);
    else
        world().Destroy(&id->gameObject());
}

// Just the net id is read here; what follows are component chunks, which ApplyState() reads to the
// end of the payload. An update for an unknown id is dropped and not held back for a later spawn.
void NetworkSession::ClientStateUpdate(std::span<const uint8_t> payload) {
    NetworkReader r(payload);
    uint32_t netId = r.ReadPackedUInt32();
    if (r.Failed()) {
        Warn("damaged state update dropped: " + r.Error());
        return;
    }
    NetworkIdentity* id = FindObject(netId);
    if (!id) {
        Warn("state update for unknown object " + std::to_string(netId) + " dropped");
        return;
    }
    if (!ApplyState(*id, r, false)) Warn("damaged state update dropped: " + r.Error());
}

}  // namespace Engine::Net
