/*
 * Gives the networked test objects their wire formats, message tables and synchronised variables,
 * and builds them for a World. AddSession puts a session on an object kept across scene loads and
 * registers the player and golfer builders with it; RegisterCourseScene supplies the manager when
 * its scene loads. Each message table extends the base class's table and binds a message name to
 * the body that runs on receipt.
 */
#include "tests/common/NetTestObjects.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace NetTest {

// The values go out without names or tags, so their order and types must mirror Deserialize; a
// field added on one side alone shifts all that follow it.
void ShotRecord::Serialize(NetworkWriter& w) const {
    w.WriteInt32(flightType);
    w.WriteBool(isPerfect);
    w.WriteVector3(velocity);
    w.WriteFloat(forceX);
    w.WriteFloat(forceY);
    w.WriteFloat(forceZ);
}

void ShotRecord::Deserialize(NetworkReader& r) {
    flightType = r.ReadInt32();
    isPerfect = r.ReadBool();
    velocity = r.ReadVector3();
    forceX = r.ReadFloat();
    forceY = r.ReadFloat();
    forceZ = r.ReadFloat();
}

// The table and message names must be the strings the header builds its id constants from,
// "Player" and not the C++ class name, or a sent id would find no body here.
const MessageTable& TestPlayer::Messages() const {
    static const MessageTable table =
        MessageTable("Player", NetworkBehaviour::Messages())
            .Command<&TestPlayer::CmdShowEmoticonBody>("CmdShowEmoticon")
            .Rpc<&TestPlayer::RpcShowEmoticonBody>("RpcShowEmoticon")
            .Rpc<&TestPlayer::RpcSetBallAbilityBody>("RpcSetBallAbility")
            .Command<&TestPlayer::CmdSetReadyBody>("CmdSetReady");
    return table;
}

void TestPlayer::RegisterSyncVars(SyncVarList& vars) {
    vars.Add(isReady).Add(isRematchReady).Add(isSceneChagnedReady).Add(playerId);
}

const MessageTable& TestSwingInput::Messages() const {
    static const MessageTable table =
        MessageTable("InputControl", NetworkBehaviour::Messages())
            .Command<&TestSwingInput::CmdUpdateArrowAngleBody>("CmdUpdateArrowAngle");
    return table;
}

// Writes both values whatever the flag or the dirty bits say, so first and later states share one
// layout and the reader can ignore its flag too.
bool TestSwingInput::OnSerialize(NetworkWriter& w, bool) {
    w.WriteVector3(arrowAngle);
    w.WriteVector2(prevInputPos);
    return true;
}

void TestSwingInput::OnDeserialize(NetworkReader& r, bool) {
    Vector3 angle = r.ReadVector3();
    Vector2 pos = r.ReadVector2();
    // Both values are read into locals first, so a message cut short leaves the old state and the
    // count untouched.
    if (!r.Ok()) return;
    arrowAngle = angle;
    prevInputPos = pos;
    ++statesRead;
}

const MessageTable& TestGolfer::Messages() const {
    static const MessageTable table =
        MessageTable("Golfer", NetworkBehaviour::Messages())
            .Command<&TestGolfer::CmdDoShootingBallBody>("CmdDoShootingBall")
            .Rpc<&TestGolfer::RpcDoShootingBallBody>("RpcDoShootingBall");
    return table;
}

void TestGolfer::RegisterSyncVars(SyncVarList& vars) {
    vars.Add(golferId, [this](const int& id) {
        // The handler stores the value itself; the count shows how often it ran, even for an
        // unchanged id.
        golferId = id;
        ++initializeCalls;
    });
}

const MessageTable& TestManager::Messages() const {
    static const MessageTable table = MessageTable("GameManager", NetworkBehaviour::Messages())
                                          .Rpc<&TestManager::RpcEnterSceneBody>("RpcEnterScene");
    return table;
}

void TestManager::RegisterSyncVars(SyncVarList& vars) {
    vars.Add(timer,
             [this](const float& t) {
                 ++timerHandlerCalls;
                 // A received -0.5 is stored as 0, and the call is still counted.
                 timer = std::max(0.f, t);
             })
        .Add(windVector, [this](const Vector3& v) {
            ++windHandlerCalls;
            windVector = v;
        });
}

GameObject* MakePlayer(World& w) {
    auto* g = w.CreateGameObject("Player");
    auto* id = g->AddComponent<NetworkIdentity>();
    id->assetId = "Player";
    id->localPlayerAuthority = true;
    g->AddComponent<TestPlayer>();
    w.DontDestroyOnLoad(g);
    return g;
}

GameObject* MakeGolfer(World& w) {
    auto* g = w.CreateGameObject("Golfer");
    auto* id = g->AddComponent<NetworkIdentity>();
    id->assetId = "Golfer";
    id->localPlayerAuthority = true;
    g->AddComponent<TestGolfer>();
    g->AddComponent<TestSwingInput>();
    return g;
}

void RegisterPrefabs(NetworkSession& session) {
    session.RegisterPrefab("Player", MakePlayer);
    session.RegisterPrefab("Golfer", MakeGolfer);
    session.playerPrefab = "Player";
}

void RegisterCourseScene(World& w) {
    w.sceneManager().Register("Course", [](World& world, Scene&) {
        auto* g = world.CreateGameObject("GameManager");
        auto* id = g->AddComponent<NetworkIdentity>();
        // A scene object is built by each device's own scene load, so it is matched by this fixed
        // id instead of an asset id.
        id->sceneId = 1;
        g->AddComponent<TestManager>();
    });
}

NetworkSession* AddSession(World& w) {
    auto* g = w.CreateGameObject("NetworkManager");
    w.DontDestroyOnLoad(g);
    auto* s = g->AddComponent<NetworkSession>();
    RegisterPrefabs(*s);
    return s;
}

std::vector<TestPlayer*> Players(World& w) {
    return w.FindObjectsOfType<TestPlayer>(true);
}

TestPlayer* LocalPlayer(World& w) {
    for (auto* p : Players(w))
        if (p->isLocalPlayer()) return p;
    return nullptr;
}

TestPlayer* RemotePlayer(World& w) {
    // A netId of 0 means the player is not spawned on the network, so such an object is not taken
    // for the opponent.
    for (auto* p : Players(w))
        if (p->netId() != 0 && !p->isLocalPlayer()) return p;
    return nullptr;
}

}  // namespace NetTest
