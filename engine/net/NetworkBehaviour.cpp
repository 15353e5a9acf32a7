/*
 * Ties a networked behaviour to its object's identity and session, and moves its synchronised
 * variables to and from the wire. MarkDirty sets a variable's bit in its owner; serialising writes
 * either every variable or a mask and the marked ones, and deserialising reads the same layout.
 * CanSend decides whether a call may go out, and SendEncoded hands the encoded packet to the
 * session. Role and id queries look the identity up on each call and give false, zero or null
 * without one.
 */
#include "engine/net/NetworkBehaviour.h"

#include <cstdio>

#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine::Net {

NetworkBehaviour::~NetworkBehaviour() = default;

NetworkIdentity* NetworkBehaviour::identity() const {
    return gameObject().GetComponent<NetworkIdentity>();
}
uint32_t NetworkBehaviour::netId() const {
    auto* id = identity();
    return id ? id->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
    auto* id = identity();
    return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
    auto* id = identity();
    return id && id->isClient();
}
bool NetworkBehaviour::isLocalPlayer() const {
    auto* id = identity();
    return id && id->isLocalPlayer();
}
bool NetworkBehaviour::hasAuthority() const {
    auto* id = identity();
    return id && id->hasAuthority();
}
NetworkSession* NetworkBehaviour::session() const {
    auto* id = identity();
    return id ? id->session() : nullptr;
}
// Null when the object has no identity, session or owner; otherwise whatever the session finds for
// the owner's id.
NetworkConnection* NetworkBehaviour::connectionToClient() const {
    auto* id = identity();
    auto* s = session();
    if (!id || !s || !id->hasOwner()) return nullptr;
    return s->FindConnection(id->ownerConnection());
}

// Default for classes that declare no messages: one shared empty table, in which every lookup
// fails.
const MessageTable& NetworkBehaviour::Messages() const {
    static const MessageTable none("NetworkBehaviour");
    return none;
}

// The list is built on first use and stored before registration fills it.
const SyncVarList& NetworkBehaviour::SyncVars() {
    if (!syncVars_) {
        syncVars_.reset(new SyncVarList(this));
        RegisterSyncVars(*syncVars_);
    }
    return *syncVars_;
}

bool NetworkBehaviour::OnSerialize(NetworkWriter& w, bool initialState) {
    return SerializeSyncVars(w, initialState);
}

void NetworkBehaviour::OnDeserialize(NetworkReader& r, bool initialState) {
    DeserializeSyncVars(r, initialState, true);
}

bool NetworkBehaviour::SerializeSyncVars(NetworkWriter& w, bool initialState) {
    const auto& vars = SyncVars();
    if (initialState) {
        for (size_t i = 0; i < vars.size(); ++i) vars[i].Write(w);
        return true;
    }
    // Bit i stands for vars[i]: with three variables and bits 0 and 2 dirty, the mask is 5 and two
    // values follow. The dirty bits are not cleared here.
    uint32_t mask = dirtyBits_ & vars.AllBits();
    w.WritePackedUInt32(mask);
    for (size_t i = 0; i < vars.size(); ++i)
        if (mask & (1u << i)) vars[i].Write(w);
    return mask != 0;
}

void NetworkBehaviour::DeserializeSyncVars(NetworkReader& r, bool initialState, bool requireEnd) {
    const auto& vars = SyncVars();
    uint32_t mask = initialState ? vars.AllBits() : r.ReadPackedUInt32();
    // A bit without a variable has a value of unknown size behind it, so the rest cannot be read;
    // failing the reader skips the loop below.
    if (!initialState && (mask & ~vars.AllBits())) {
        char text[64];
        std::snprintf(text, sizeof text, "dirty bits 0x%x name no variable", mask);
        r.Fail(text);
    }
    // Values are only held as pending here, so a failure at the third leaves the first two
    // unapplied.
    for (size_t i = 0; i < vars.size() && r.Ok(); ++i)
        if (mask & (1u << i)) vars[i].ReadPending(r);
    if (requireEnd) r.ExpectEnd();
    bool ok = r.Ok();
    // Apply only a wholly good message; full state is stored without handlers.
    for (size_t i = 0; i < vars.size(); ++i) {
        if (!(mask & (1u << i))) continue;
        if (ok)
            vars[i].ApplyPending(!initialState);
        else
            vars[i].DropPending();
    }
}

std::string NetworkBehaviour::MessageName(uint32_t id) const {
    if (const auto* e = Messages().Find(id)) return e->name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", id);
    return text;
}

bool NetworkBehaviour::CanSend(uint32_t id, MessageKind kind) const {
    NetworkSession* s = session();
    // An object without its own session falls back to the World's active one; with neither, the
    // call is logged and refused.
    if (!s)
        if (auto* sys = world().TryGetSystem<NetworkSystem>()) s = sys->active();
    if (s) return s->CanSendCall(*this, id, kind);
    if (kind == MessageKind::Command)
        world().log.Error("Command function " + MessageName(id) + " called on server.");
    else
        world().log.Error("RPC Function " + MessageName(id) + " called on client.");
    return false;
}

void NetworkBehaviour::SendEncoded(uint32_t id, MessageKind kind,
                                   const NetworkWriter& packet) const {
    if (auto* s = session()) s->SendCall(const_cast<NetworkBehaviour&>(*this), id, kind, packet);
}

bool NetworkBehaviour::RunsHandlersOnSet() const {
    auto* id = identity();
    auto* s = session();
    return id && s && id->isServer() && s->isHost();
}

bool SyncVarBase::RunsHandlerOnSet() const {
    return owner_ && owner_->RunsHandlersOnSet();
}

namespace {
struct DirtyMarkCount {
    uint64_t value = 0;
};
}  // namespace

void NetworkBehaviour::SetDirtyBit(uint32_t bits) {
    dirtyBits_ |= bits;
    // A copy not yet on an object counts when it is attached (a change of the
    // World's structure).
    if (bits != 0 && attached()) ++world().Statics<DirtyMarkCount>().value;
}

// The count goes up on each marking, even of a bit already set, so equal readings mean no attached
// behaviour was marked in between.
uint64_t NetworkBehaviour::DirtyMarks(World& world) {
    return world.Statics<DirtyMarkCount>().value;
}

void SyncVarBase::MarkDirty() const {
    if (owner_) owner_->SetDirtyBit(bit_);
}

}  // namespace Engine::Net
