#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSession.h"
#include "engine/scene/World.h"

// Networked objects shaped like the game's: a participant with the four
// synchronised flags, a golfer spawned with a client's authority carrying a
// swing input with hand-written state, and a scene manager with a clamped
// timer and a wind vector. Used by the in-process tests and the peer process.
namespace NetTest {

using namespace Engine;
using namespace Engine::Net;

struct ShotRecord {
    int32_t flightType = 0;
    bool isPerfect = false;
    Vector3 velocity;
    float forceX = 0, forceY = 0, forceZ = 0;
    void Serialize(NetworkWriter& w) const;
    void Deserialize(NetworkReader& r);
};

class TestPlayer : public Cloneable<TestPlayer, NetworkBehaviour> {
public:
    static constexpr uint32_t kCmdShowEmoticon = MessageId::Command("Player", "CmdShowEmoticon");
    static constexpr uint32_t kRpcShowEmoticon = MessageId::Rpc("Player", "RpcShowEmoticon");
    static constexpr uint32_t kRpcSetBallAbility = MessageId::Rpc("Player", "RpcSetBallAbility");
    static constexpr uint32_t kCmdSetReady = MessageId::Command("Player", "CmdSetReady");

    SyncVar<bool> isReady;
    SyncVar<bool> isRematchReady;
    SyncVar<bool> isSceneChagnedReady;
    SyncVar<int> playerId;

    // What arrived, for the checks.
    std::vector<int> emoticons;
    std::vector<std::string> ballAbilities;
    int startClientCalls = 0, startLocalPlayerCalls = 0, startServerCalls = 0;
    int startAuthorityCalls = 0;

    void CmdShowEmoticon(int id) {
        SendCommand(kCmdShowEmoticon, &TestPlayer::CmdShowEmoticonBody, id);
    }
    void RpcShowEmoticon(int id) {
        SendRpc(kRpcShowEmoticon, &TestPlayer::RpcShowEmoticonBody, id);
    }
    void RpcSetBallAbility(const std::string& itemId) {
        SendRpc(kRpcSetBallAbility, &TestPlayer::RpcSetBallAbilityBody, itemId);
    }
    void CmdSetReady() { SendCommand(kCmdSetReady, &TestPlayer::CmdSetReadyBody); }

    void CmdShowEmoticonBody(int id) { emoticons.push_back(id); }
    void RpcShowEmoticonBody(int id) { emoticons.push_back(id); }
    void RpcSetBallAbilityBody(std::string itemId) { ballAbilities.push_back(std::move(itemId)); }
    void CmdSetReadyBody() { isReady = true; }

    const MessageTable& Messages() const override;
    void OnStartServer() override { ++startServerCalls; }
    void OnStartClient() override { ++startClientCalls; }
    void OnStartLocalPlayer() override { ++startLocalPlayerCalls; }
    void OnStartAuthority() override { ++startAuthorityCalls; }

protected:
    void RegisterSyncVars(SyncVarList& vars) override;
};

// The swing input's shape: state written by hand, always both values.
class TestSwingInput : public Cloneable<TestSwingInput, NetworkBehaviour> {
public:
    static constexpr uint32_t kCmdUpdateArrowAngle =
        MessageId::Command("InputControl", "CmdUpdateArrowAngle");
    Vector3 arrowAngle;
    Vector2 prevInputPos;
    int statesRead = 0;

    void CmdUpdateArrowAngle(Vector3 angle) {
        SendCommand(kCmdUpdateArrowAngle, &TestSwingInput::CmdUpdateArrowAngleBody, angle);
    }
    void CmdUpdateArrowAngleBody(Vector3 angle) {
        arrowAngle = angle;
        SetDirtyBit(1);
    }
    const MessageTable& Messages() const override;
    bool OnSerialize(NetworkWriter& w, bool initialState) override;
    void OnDeserialize(NetworkReader& r, bool initialState) override;
};

class TestGolfer : public Cloneable<TestGolfer, NetworkBehaviour> {
public:
    static constexpr uint32_t kCmdDoShootingBall =
        MessageId::Command("Golfer", "CmdDoShootingBall");
    static constexpr uint32_t kRpcDoShootingBall = MessageId::Rpc("Golfer", "RpcDoShootingBall");
    SyncVar<int> golferId{-1};
    int initializeCalls = 0;
    std::vector<ShotRecord> shots;

    void CmdDoShootingBall(const ShotRecord& info) {
        SendCommand(kCmdDoShootingBall, &TestGolfer::CmdDoShootingBallBody, info);
    }
    void RpcDoShootingBall(const ShotRecord& info) {
        SendRpc(kRpcDoShootingBall, &TestGolfer::RpcDoShootingBallBody, info);
    }
    void CmdDoShootingBallBody(ShotRecord info) { shots.push_back(info); }
    void RpcDoShootingBallBody(ShotRecord info) { shots.push_back(info); }

    const MessageTable& Messages() const override;

protected:
    void RegisterSyncVars(SyncVarList& vars) override;
};

// A scene object with two handled variables: the timer is clamped at 0 where
// it is received, the wind is only counted.
class TestManager : public Cloneable<TestManager, NetworkBehaviour> {
public:
    static constexpr uint32_t kRpcEnterScene = MessageId::Rpc("GameManager", "RpcEnterScene");
    SyncVar<float> timer;
    SyncVar<Vector3> windVector;
    int timerHandlerCalls = 0, windHandlerCalls = 0;
    std::vector<std::string> entered;

    void RpcEnterScene(const std::string& tee) {
        SendRpc(kRpcEnterScene, &TestManager::RpcEnterSceneBody, tee);
    }
    void RpcEnterSceneBody(std::string tee) { entered.push_back(std::move(tee)); }
    const MessageTable& Messages() const override;

protected:
    void RegisterSyncVars(SyncVarList& vars) override;
};

// Builds the objects above the way both devices must.
GameObject* MakePlayer(World& w);
GameObject* MakeGolfer(World& w);
void RegisterPrefabs(NetworkSession& session);
// A course scene holding the manager as scene object 1.
void RegisterCourseScene(World& w);
NetworkSession* AddSession(World& w);

// Every TestPlayer of the World's loaded scenes.
std::vector<TestPlayer*> Players(World& w);
TestPlayer* LocalPlayer(World& w);
TestPlayer* RemotePlayer(World& w);

}  // namespace NetTest
