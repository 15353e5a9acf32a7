#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/ArgCodec.h"
#include "engine/net/MessageEnvelope.h"
#include "engine/net/MessageTable.h"
#include "engine/net/SyncVar.h"
#include "engine/net/Transport.h"
#include "engine/scene/Component.h"

namespace Engine::Net {

class NetworkConnection;
class NetworkIdentity;
class NetworkSession;

// Base of networked components: commands (client to host), remote calls (host
// to every client), synchronised variables with dirty bits, and the network
// callbacks. It lives on an object with a NetworkIdentity.
//
// A class declares each message once, in one list after the bodies, and its
// variables in RegisterSyncVars() (calling its base class first):
//
//   void CmdShowEmoticon(int id) { Send<&Player::CmdShowEmoticonBody>(id); }
//   ...
//   void CmdShowEmoticonBody(int id);  // what the host runs
//   static constexpr auto kMessages = Engine::Net::DeclareMessages("Player",
//       Engine::Net::Message<&Player::CmdShowEmoticonBody>("CmdShowEmoticon", 0x1234abcdu));
//   const MessageTable& Messages() const override {
//       return kMessages.Table(NetworkBehaviour::Messages());
//   }
class NetworkBehaviour : public Component {
public:
    NetworkBehaviour() = default;
    NetworkBehaviour(const NetworkBehaviour& o) : Component(o) {}
    ~NetworkBehaviour() override;

    NetworkIdentity* identity() const;
    uint32_t netId() const;
    // Spawned by this device's server.
    bool isServer() const;
    // Known to this device's client (on the host too).
    bool isClient() const;
    // This device's own player object.
    bool isLocalPlayer() const;
    // This device may act for the object (its owner, or the host for objects
    // without a client owner).
    bool hasAuthority() const;
    // Server side: the client connection that owns the object, or null.
    NetworkConnection* connectionToClient() const;
    NetworkSession* session() const;

    // --- state ---------------------------------------------------------------
    // Writes the full state (initialState) or an update; true when something
    // was dirty. The default writes the registered variables: all of them in
    // declared order for the full state, else the dirty bits (packed) and the
    // changed variables in order.
    virtual bool OnSerialize(NetworkWriter& w, bool initialState);
    // Reads what OnSerialize wrote. Hand-written readers read every value
    // first and apply them only when r.Ok(), so a damaged message changes nothing.
    virtual void OnDeserialize(NetworkReader& r, bool initialState);

    void SetDirtyBit(uint32_t bits);
    void ClearAllDirtyBits() { dirtyBits_ = 0; }
    uint32_t syncVarDirtyBits() const { return dirtyBits_; }
    // How many times a networked component of the World was marked dirty: while
    // the count stands still, no component on an object became dirty.
    static uint64_t DirtyMarks(World& world);

    // --- callbacks -------------------------------------------------------------
    virtual void OnStartServer() {}
    // Before the full state is applied on a client.
    virtual void PreStartClient() {}
    // The object has started on this device's client (the host's too).
    virtual void OnStartClient() {}
    // After OnStartClient, on the device whose player object this is.
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartAuthority() {}
    virtual void OnNetworkDestroy() {}

    // The class's commands and remote calls (empty here).
    virtual const MessageTable& Messages() const;

    // The registered variables (registered on first use).
    const SyncVarList& SyncVars();

protected:
    // Lists the class's synchronised variables in declared order.
    virtual void RegisterSyncVars(SyncVarList& /*vars*/) {}

    // Helpers for hand-written state that extends the default one.
    bool SerializeSyncVars(NetworkWriter& w, bool initialState);
    // requireEnd: the variables are the whole state, so trailing bytes are damage.
    void DeserializeSyncVars(NetworkReader& r, bool initialState, bool requireEnd);

    // Sends a command: on the host the body runs at once and nothing is
    // sent; on a client it goes to the host when this device owns the object.
    template <class T, class... P, class... A>
    void SendCommand(uint32_t id, void (T::*body)(P...), A&&... args) {
        if (!CanSend(id, MessageKind::Command)) return;
        if (isServer()) {
            (static_cast<T*>(this)->*body)(std::forward<A>(args)...);
            return;
        }
        NetworkWriter w;
        MessageEnvelope::WriteCallArgs<P...>(w, MessageType::Command, id, netId(),
                                             std::forward<A>(args)...);
        SendEncoded(id, MessageKind::Command, w);
    }
    // Sends the declared message whose body is Body (see DeclareMessages): a
    // command or a remote call by its name, typed by the body's parameters.
    template <auto Body, class... A>
    void Send(A&&... args) {
        using T = typename Message<Body>::Class;
        constexpr uint32_t id = T::kMessages.template Id<Body>();
        if constexpr (T::kMessages.template Kind<Body>() == MessageKind::Command)
            SendCommand(id, Body, std::forward<A>(args)...);
        else
            SendRpc(id, Body, std::forward<A>(args)...);
    }
    // Sends a remote call from the host to every ready client, its own included.
    template <class T, class... P, class... A>
    void SendRpc(uint32_t id, void (T::*)(P...), A&&... args) {
        if (!CanSend(id, MessageKind::Rpc)) return;
        NetworkWriter w;
        MessageEnvelope::WriteCallArgs<P...>(w, MessageType::Rpc, id, netId(),
                                             std::forward<A>(args)...);
        SendEncoded(id, MessageKind::Rpc, w);
    }

private:
    friend class NetworkIdentity;
    friend class NetworkSession;
    friend class SyncVarBase;

    bool CanSend(uint32_t id, MessageKind kind) const;
    // `packet` holds the framed call (failed when an argument could not be encoded).
    void SendEncoded(uint32_t id, MessageKind kind, const NetworkWriter& packet) const;
    std::string MessageName(uint32_t id) const;
    // Host with a running local client: sets also run change handlers.
    bool RunsHandlersOnSet() const;

    uint32_t dirtyBits_ = 0;
    std::unique_ptr<SyncVarList> syncVars_;
};

}  // namespace Engine::Net
