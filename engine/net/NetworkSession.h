#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/MessageTable.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/Transport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Engine::Net {

class NetworkBehaviour;
class NetworkIdentity;
class NetworkReader;
class NetworkWriter;

// This device's networking: its server, its client, or both (a host: a server
// with a local client sharing the same objects). The game's connection
// manager derives from it and overrides the callbacks. One session per World
// runs at a time; incoming messages are handled once per frame and dirty state
// goes out once per physics step.
class NetworkSession : public Component {
public:
    static constexpr ConnectionId LocalConnection = 0;

    NetworkSession() = default;
    ~NetworkSession() override;

    // --- starting and stopping ------------------------------------------------
    // A host: server plus local client. `transport` lets other devices join;
    // null makes a local game with no other device.
    bool StartHost(std::unique_ptr<Transport> transport);
    bool StartServer(std::unique_ptr<Transport> transport);
    // Connects to a server; OnClientConnect follows once the link is up.
    bool StartClient(std::unique_ptr<Transport> transport);
    void StopHost();
    void StopServer();
    void StopClient();

    bool isServerActive() const { return serverActive_; }
    bool isClientActive() const { return clientActive_; }
    bool isHost() const { return serverActive_ && clientActive_ && localClient_; }
    bool isClientConnected() const { return clientConnected_; }

    // --- templates ------------------------------------------------------------
    // How a client builds an object the server spawned from a template.
    using Factory = std::function<GameObject*(World&)>;
    void RegisterPrefab(const std::string& assetId, Factory factory);
    // A template object cloned with World::Instantiate; its NetworkIdentity
    // names the asset id. The template must outlive the registration.
    void RegisterPrefab(GameObject& templateObject);
    void UnregisterPrefab(const std::string& assetId);
    bool HasPrefab(const std::string& assetId) const { return prefabs_.count(assetId) > 0; }
    // The template OnServerAddPlayer makes for each player request by default.
    std::string playerPrefab;
    // OnClientConnect asks for player 0 by default.
    bool autoCreatePlayer = true;

    // --- server: objects ----------------------------------------------------------
    // Gives the object a network id and creates it on every ready client. With
    // an owner, that client has authority over it.
    bool Spawn(GameObject* object);
    bool SpawnWithClientAuthority(GameObject* object, NetworkConnection& owner);
    // Makes `player` the player object `controllerId` of the connection; its
    // client gets it as its local player.
    bool AddPlayerForConnection(NetworkConnection& connection, GameObject* player,
                                int controllerId);
    // Spawns the not yet spawned networked objects of the loaded scenes.
    void SpawnSceneObjects();
    // Marks every client not ready (its own local client too): each is told
    // and takes no objects until it reports ready again.
    void SetAllClientsNotReady();
    void SetClientNotReady(NetworkConnection& connection);
    NetworkConnection* FindConnection(ConnectionId id);
    std::vector<NetworkConnection*> Connections();
    // Closes one client's link.
    void Disconnect(NetworkConnection& connection);
    // Closes the server's transport and every remote client's connection, without
    // their callbacks: a host goes on alone with its local client and its objects,
    // what the remote clients owned now owned by nobody.
    void CloseRemoteConnections();

    // --- client ----------------------------------------------------------------------
    // Tells the server this client has its scene and takes objects.
    bool ClientReady();
    bool isClientReady() const { return clientReady_; }
    // Asks the server for a player object; makes the client ready first.
    bool ClientAddPlayer(int controllerId);

    // --- lookups ---------------------------------------------------------------------
    NetworkIdentity* FindObject(uint32_t netId) const;
    std::vector<NetworkIdentity*> SpawnedObjects() const;

    // --- callbacks --------------------------------------------------------------------
    virtual void OnStartServer() {}
    virtual void OnStartClient() {}
    virtual void OnServerConnect(NetworkConnection& /*connection*/) {}
    // Default: destroys the connection's player objects.
    virtual void OnServerDisconnect(NetworkConnection& connection);
    // Default: creates `playerPrefab` for the connection.
    virtual void OnServerAddPlayer(NetworkConnection& connection, int controllerId);
    virtual void OnServerReady(NetworkConnection& /*connection*/) {}
    // Default: asks for player 0 when autoCreatePlayer, else only reports ready.
    virtual void OnClientConnect();
    // Default: stops the client.
    virtual void OnClientDisconnect();
    virtual void OnClientNotReady() {}
    // After the layer has stopped the server (or client).
    virtual void OnStopServer() {}
    virtual void OnStopClient() {}

    // --- driven by the World ------------------------------------------------------------
    // Takes the waiting packets and handles them: at most kMaxEventsPerPoll
    // from each transport, so a flood spreads over frames instead of
    // stalling one; the rest wait for the next Poll.
    static constexpr int kMaxEventsPerPoll = 256;
    // Warnings (mostly dropped messages) beyond this many a second are
    // counted and summarised in one line.
    static constexpr int kMaxWarningsPerSecond = 20;
    void Poll();
    // Keeps the transports' links alive in the middle of long work.
    void KeepAlive();
    // Sends the dirty state of every spawned object to the ready clients.
    void SendDirtyState();
    // Handles one packet as if it had come from `connection` (server side) or
    // from the server (client side). Exposed for the fuzzer and tests.
    void HandleServerPacket(ConnectionId connection, std::span<const uint8_t> packet);
    void HandleClientPacket(std::span<const uint8_t> packet);

    void OnDestroy() override;

private:
    friend class NetworkBehaviour;
    friend class NetworkIdentity;

    struct Prefab {
        Factory factory;
    };

    bool Activate();
    void DeactivateIfIdle();
    NetworkConnection& AddConnection(ConnectionId id, bool local, std::string address);
    void RemoveConnection(ConnectionId id);

    bool SpawnObject(GameObject* object, NetworkConnection* owner, bool localPlayer,
                     int controllerId);
    void ShowToConnection(NetworkIdentity& identity, NetworkConnection& connection);
    void StartOnLocalClient(NetworkIdentity& identity);
    bool WriteSpawn(NetworkWriter& w, NetworkIdentity& identity, NetworkConnection& to);
    bool WriteState(NetworkWriter& w, NetworkIdentity& identity, bool initial);
    void ForgetObject(NetworkIdentity& identity);
    void DestroyClientObjects();

    // Outgoing.
    void SendToConnection(NetworkConnection& connection, const NetworkWriter& packet);
    void SendToServer(const NetworkWriter& packet);
    // Sends a framed command or remote call (nothing, with an error, when it failed to encode).
    void SendCall(NetworkBehaviour& from, uint32_t id, MessageKind kind, const NetworkWriter& packet);
    bool CanSendCall(const NetworkBehaviour& from, uint32_t id, MessageKind kind) const;

    // Incoming.
    void ServerMessage(NetworkConnection& from, uint16_t type, std::span<const uint8_t> payload);
    void ClientMessage(uint16_t type, std::span<const uint8_t> payload);
    void ServerCommand(NetworkConnection& from, std::span<const uint8_t> payload);
    void ClientRpc(std::span<const uint8_t> payload);
    void ClientSpawn(std::span<const uint8_t> payload, bool sceneObject);
    void ClientDestroy(std::span<const uint8_t> payload);
    void ClientStateUpdate(std::span<const uint8_t> payload);
    bool ApplyState(NetworkIdentity& identity, NetworkReader& r, bool initial);
    void PrepareSceneObjects();
    void OnSceneLoaded(Scene& scene);

    void Warn(const std::string& m) const;
    void Error(const std::string& m) const;
    // Starts a new second of the warning budget once the last one is over,
    // summarising what it held back.
    void CloseWarningWindow() const;
    // The warning budget of the running second.
    mutable double warnWindowStart_ = -1;
    mutable int warnsInWindow_ = 0;
    mutable int warnsSuppressed_ = 0;

    std::unique_ptr<Transport> serverTransport_;
    std::unique_ptr<Transport> clientTransport_;
    bool serverActive_ = false;
    bool clientActive_ = false;
    bool localClient_ = false;
    bool clientConnected_ = false;
    bool clientReady_ = false;
    ConnectionId serverConnection_ = 0;  // client side: the link to the server
    bool registered_ = false;
    int sceneLoadedHandler_ = 0;

    std::map<ConnectionId, std::unique_ptr<NetworkConnection>> connections_;
    std::map<uint32_t, Ref<NetworkIdentity>> objects_;
    std::map<std::string, Prefab> prefabs_;
    uint32_t nextNetId_ = 1;
    // The host's local client takes its messages through this queue, on the
    // next Poll, as a remote client would.
    std::deque<std::vector<uint8_t>> localToClient_;
    bool localConnectPending_ = false;
    // Room kept for SendDirtyState's lists of ready remote connections and spawned objects.
    std::vector<NetworkConnection*> remoteScratch_;
    std::vector<NetworkIdentity*> spawnedScratch_;
    // Counts every change of objects_. SendDirtyState leaves every spawned
    // object clean; until a component is marked dirty, an object spawned or
    // the World's structure changes, the next one has nothing to do.
    uint64_t objectsChanges_ = 0;
    struct CleanCounts {
        bool valid = false;
        uint64_t marks = 0, structure = 0, objects = 0;
    } clean_;
};

}  // namespace Engine::Net
