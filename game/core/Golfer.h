#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/EGameState.h"
#include "game/core/ShootingInfoSnapshot.h"
#include "game/core/SyncDataSnapshot.h"
#include "game/core/TurnInfo.h"

namespace Vantor {

class CameraController;
class GolfBall;
class InputControl;
class MatchParticipant;
namespace UI {
class MatchBallList;
}

// The networked actor of one participant on the course: owns its balls and
// its turn record, binds the swing input and the shot camera, reads the
// touch on its own turn, starts shots and relays them to the other device.
class Golfer : public Engine::Cloneable<Golfer, Engine::Net::NetworkBehaviour> {
public:
    // The participant's equipped items.
    struct HasItemInfo {
        std::string _avatarId, _driverId, _driverLevel, _teeId;
        HasItemInfo(std::string avatarId, std::string driverId, std::string driverLevel,
                    std::string teeId)
            : _avatarId(std::move(avatarId)),
              _driverId(std::move(driverId)),
              _driverLevel(std::move(driverLevel)),
              _teeId(std::move(teeId)) {}
    };

    Golfer() = default;

    // Scene-set: the template every ball is copied from.
    Engine::Ref<Engine::GameObject> golfBallPrefab;
    // This golfer's balls in creation order.
    std::vector<Engine::Ref<GolfBall>> ballList;
    // The ball of the current turn.
    Engine::Ref<GolfBall> Ball;

    // Properties.
    ::TurnInfo& TurnInfo() { return turnIno; }
    InputControl* InputEvent() const { return inputCtrl.Get(); }
    CameraController* CameraCtrl() const { return camCtrl.Get(); }
    const std::optional<HasItemInfo>& HasItem() const { return hasItemInfo; }
    int ID() const { return golferId; }
    int BallIndex() const { return ballIndex; }
    MatchParticipant* OwnerPlayer() const;
    bool IsInitialize() const { return isInitialize; }
    Engine::Vector2 InputPosition() const { return inputPosition; }
    std::string SelectedAvatarID() const { return hasItemInfo ? hasItemInfo->_avatarId : ""; }
    std::string SelectedDriverID() const { return hasItemInfo ? hasItemInfo->_driverId : ""; }
    std::string selectedDriverLevel() const {
        return hasItemInfo ? hasItemInfo->_driverLevel : "1";
    }
    std::string SelectedGolfTeeID() const { return hasItemInfo ? hasItemInfo->_teeId : ""; }
    const SyncDataSnapshot& SyncData() const { return syncData; }
    EGameState OtherGameState() const { return otherGameState; }

    // Lifecycle.
    void Start() override;
    void Update() override;
    void OnStartClient() override;
    const Engine::Net::MessageTable& Messages() const override;

    void Initialize();
    void SetGolferId(int id) { golferId = id; }
    virtual void Setup(Engine::GameObject* startTr);
    void SetupTurn();
    virtual void StartTurn();
    void EndTurn();
    void ForceInputController();
    virtual void ResetControl();
    void ResetTurn();
    void StartShooting();
    void SetShooting();
    void DoShootingBall(const ShootingInfoSnapshot& info);
    void SetHasItemInfo(std::string avatarId, std::string driverId, std::string driverLevel,
                        std::string teeId);
    void SetHasItemInfo(const HasItemInfo& info) { hasItemInfo = info; }
    void SpawnGolfBalls(Engine::GameObject* repawnTr);
    GolfBall* SpawnGolfBall(Engine::GameObject* repawnTr);
    void SetCopyBallList(int index, const std::vector<Engine::Ref<GolfBall>>& copyBallList);
    void SetBallIndex(int index) { ballIndex = index; }
    void SetOwnerPlayer(MatchParticipant* player);
    void RegisterGolfBall(GolfBall* ball);
    void SetDisable();
    void SetForceBallEnable();
    void SetupChagned();
    void SetupChanged();

    // Snapshot setters.
    void SetGameState(EGameState state) { syncData.gameState = state; }
    void SetRound(int round) { syncData.round = round; }
    void SetCurrentGolferId(int id) { syncData.currentGolfId = id; }
    void SetBallItem(const std::string& id) { syncData.ballItemId = id; }
    void SetBallState(EBallState state) { syncData.ballState = state; }
    void SetCameraState(ECameraState state) { syncData.camState = state; }
    void SetCameraDamping(float value) { syncData.camDamping = value; }
    void SetCameraChaseSpeed(float value) { syncData.camChaseSpeed = value; }
    void SetCameraWantedPosition(Engine::Vector3 p);

    // The peer resync chain. Nothing in the game starts it yet: a later
    // reconnect or resume may call UpdateSyncData / SetSyncBall.
    void UpdateSyncData();
    void SetSyncBall();
    void SetSyncGame(const SyncDataSnapshot& snapshot);
    void OnSyncDataRequest();
    void DoReciveSyncDataRequest();

    // Whether a resync request of the other device (each costs a back-end
    // request) is taken now: one of each kind per participant every
    // kPeerRequestInterval seconds.
    static constexpr double kPeerRequestInterval = 2.0;
    bool AcceptsPeerRequest(const std::string& message);

    // Messages.
    void CmdDoShootingBall(const ShootingInfoSnapshot& info) {
        Send<&Golfer::CmdDoShootingBallBody>(info);
    }
    void RpcDoShootingBall(const ShootingInfoSnapshot& info) {
        Send<&Golfer::RpcDoShootingBallBody>(info);
    }
    void CmdSetShooting() { Send<&Golfer::CmdSetShootingBody>(); }
    void RpcSetShooting() { Send<&Golfer::RpcSetShootingBody>(); }
    void CmdOnSyncDataRequest() { Send<&Golfer::CmdOnSyncDataRequestBody>(); }
    void RpcOnSyncDataRequest() { Send<&Golfer::RpcOnSyncDataRequestBody>(); }
    void CmdSetGameEndRequest() { Send<&Golfer::CmdSetGameEndRequestBody>(); }
    void RpcSetGameEndReqeust() { Send<&Golfer::RpcSetGameEndReqeustBody>(); }
    void CmdOnLoadPlayFabSyncData() { Send<&Golfer::CmdOnLoadPlayFabSyncDataBody>(); }
    void RpcOnLoadPlayFabSyncData() { Send<&Golfer::RpcOnLoadPlayFabSyncDataBody>(); }
    void CmdUpdateSyncData(const SyncDataSnapshot& data) {
        Send<&Golfer::CmdUpdateSyncDataBody>(data);
    }
    void RpcUpdateSyncData(const SyncDataSnapshot& data) {
        Send<&Golfer::RpcUpdateSyncDataBody>(data);
    }

    // How often SetShooting ran on this device (for the checks).
    int setShootingCount = 0;

protected:
    void RegisterSyncVars(Engine::Net::SyncVarList& vars) override;
    // The per-frame touch handling on this device's own golfer.
    virtual void UpdateInput();
    // The primary touch: released this frame, held, and where (pixels).
    struct Touch {
        bool released = false;
        bool held = false;
        Engine::Vector2 position;
    };
    Touch ReadTouch() const;
    void PassInput(Engine::Vector2 pixels);

    ::TurnInfo turnIno;
    Engine::Ref<InputControl> inputCtrl;
    Engine::Ref<CameraController> camCtrl;
    Engine::Ref<UI::MatchBallList> ballItemList;
    Engine::Ref<Engine::Component> ownerPlayer;  // the participant (a MatchParticipant)
    std::optional<HasItemInfo> hasItemInfo;
    Engine::Net::SyncVar<int> golferId{-1};
    bool isInitialize = false;
    Engine::Vector2 inputPosition;
    int ballIndex = 0;
    SyncDataSnapshot syncData;
    bool isSyncData = false;
    EGameState otherGameState = EGameState::None;
    // The host took this golfer's shot record and waits for its one
    // shooting message.
    bool awaitsSetShooting = false;
    // When each kind of peer resync request was last taken, and how many
    // were refused since.
    struct PeerRequestLog {
        double at = 0;
        int refused = 0;
    };
    std::map<std::string, PeerRequestLog> peerRequests;

private:
    // A shot from the other device is taken only for the golfer whose turn
    // it is, while a shot may start.
    bool AcceptsPeerShot(const char* message) const;
    Engine::Routine WaitAndSetSyncFlag(float seconds);
    Engine::Routine WaitForOtherReady();
    Engine::Routine WaitForReadyThenStore();

    void CmdDoShootingBallBody(ShootingInfoSnapshot info);
    void RpcDoShootingBallBody(ShootingInfoSnapshot info);
    void CmdSetShootingBody();
    void RpcSetShootingBody();
    void CmdOnSyncDataRequestBody();
    void RpcOnSyncDataRequestBody();
    void CmdSetGameEndRequestBody();
    void RpcSetGameEndReqeustBody();
    void CmdOnLoadPlayFabSyncDataBody();
    void RpcOnLoadPlayFabSyncDataBody();
    void CmdUpdateSyncDataBody(SyncDataSnapshot data);
    void RpcUpdateSyncDataBody(SyncDataSnapshot data);
    void ReceiveSyncData(const SyncDataSnapshot& data);
    void LoadOtherSyncData();

public:
    // Every message once: wire name, listed id, body.
    static constexpr auto kMessages = Engine::Net::DeclareMessages(
        "Golfer",
        Engine::Net::Message<&Golfer::CmdDoShootingBallBody>("CmdDoShootingBall", 0x359468fcu),
        Engine::Net::Message<&Golfer::RpcDoShootingBallBody>("RpcDoShootingBall", 0xe0941e52u),
        Engine::Net::Message<&Golfer::CmdSetShootingBody>("CmdSetShooting", 0x40204f76u),
        Engine::Net::Message<&Golfer::RpcSetShootingBody>("RpcSetShooting", 0xd4ee89e0u),
        Engine::Net::Message<&Golfer::CmdOnSyncDataRequestBody>("CmdOnSyncDataRequest",
                                                                0x3eed1adcu),
        Engine::Net::Message<&Golfer::RpcOnSyncDataRequestBody>("RpcOnSyncDataRequest",
                                                                0x91fc5dc6u),
        Engine::Net::Message<&Golfer::CmdSetGameEndRequestBody>("CmdSetGameEndRequest",
                                                                0x732fd099u),
        Engine::Net::Message<&Golfer::RpcSetGameEndReqeustBody>("RpcSetGameEndReqeust",
                                                                0xc63809a3u),
        Engine::Net::Message<&Golfer::CmdOnLoadPlayFabSyncDataBody>("CmdOnLoadPlayFabSyncData",
                                                                    0xb71dab64u),
        Engine::Net::Message<&Golfer::RpcOnLoadPlayFabSyncDataBody>("RpcOnLoadPlayFabSyncData",
                                                                    0x999d694eu),
        Engine::Net::Message<&Golfer::CmdUpdateSyncDataBody>("CmdUpdateSyncData", 0x7945419du),
        Engine::Net::Message<&Golfer::RpcUpdateSyncDataBody>("RpcUpdateSyncData", 0x2444f6f3u));

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<Golfer>(&Golfer::golfBallPrefab);
};

}  // namespace Vantor
