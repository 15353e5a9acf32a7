#pragma once
#include <string>

#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/MatchParticipant.h"
#include "game/net/PlayerInfo.h"

namespace Vantor {

class Golfer;
namespace UI {
class UIBallList;
}

// The networked participant: one per player of a game. Carries the ready
// flags both devices agree on and has the host create its golfer.
class Player : public Engine::Cloneable<Player, Engine::Net::NetworkBehaviour>,
               public MatchParticipant {
public:
    using MessageId = Engine::Net::MessageId;
    static constexpr uint32_t kCmdClientReadyInGameScene =
        MessageId::Command("Player", "CmdClientReadyInGameScene");
    static constexpr uint32_t kCmdSetReady = MessageId::Command("Player", "CmdSetReady");
    static constexpr uint32_t kCmdClearReady = MessageId::Command("Player", "CmdClearReady");
    static constexpr uint32_t kCmdSetRematchReady =
        MessageId::Command("Player", "CmdSetRematchReady");
    static constexpr uint32_t kCmdClearRematchReady =
        MessageId::Command("Player", "CmdClearRematchReady");
    static constexpr uint32_t kRpcOnTimeOut = MessageId::Rpc("Player", "RpcOnTimeOut");

    Player() = default;
    Player(const Player& o) : Cloneable(o) {}

    bool Ready() const { return isReady; }
    bool RematchReady() const { return isRematchReady; }
    bool IsSceneChangedReady() const { return isSceneChagnedReady; }
    int ID() const { return playerId; }
    PlayerInfo& Info() { return playerInfo; }
    const PlayerInfo& Info() const { return playerInfo; }
    std::string PlayFabID() const override { return playerInfo.playfabId; }
    int Score() const override { return playerInfo.score; }
    Golfer* MyGolfer() const { return myGolfer.Get(); }

    void OnStartClient() override;
    void OnNetworkDestroy() override;
    const Engine::Net::MessageTable& Messages() const override;

    virtual void OnEnterScene();
    virtual void SetSpawnGolferToServer();
    // No item exchange yet: the participant is ready at once.
    virtual void SendUsedItemData();
    void SetReadyInGameScene(Golfer* golfer) override;
    void SetupOwner();
    void SetPlayerId(int id);
    // Host only: the flags themselves, as the host's modes set them.
    void SetReadyFlag(bool value) { isReady = value; }
    void DoSyncGameDataRequest() override;

    void CmdClientReadyInGameScene();
    void CmdSetReady() override;
    void CmdClearReady() override;
    void CmdSetRematchReady();
    void CmdClearRematchReady() override;
    void RpcOnTimeOut();

protected:
    void RegisterSyncVars(Engine::Net::SyncVarList& vars) override;

private:
    Engine::Routine WaitForClientReady();
    void CmdClientReadyInGameSceneBody();
    void CmdSetReadyBody() { isReady = true; }
    void CmdClearReadyBody() { isReady = false; }
    void CmdSetRematchReadyBody() { isRematchReady = true; }
    void CmdClearRematchReadyBody() { isRematchReady = false; }
    void RpcOnTimeOutBody();

    Engine::Net::SyncVar<bool> isReady;
    Engine::Net::SyncVar<bool> isRematchReady;
    Engine::Net::SyncVar<bool> isSceneChagnedReady;
    Engine::Net::SyncVar<int> playerId;
    PlayerInfo playerInfo;
    Engine::Ref<Golfer> myGolfer;
    Engine::Ref<UI::UIBallList> ballItemList;
    bool waitingForClient = false;
};

static_assert(Player::kCmdClientReadyInGameScene == 0x7AF814FEu);
static_assert(Player::kCmdSetReady == 0xBF0CA0C2u);
static_assert(Player::kCmdClearReady == 0x10570D77u);
static_assert(Player::kCmdSetRematchReady == 0xCA955552u);
static_assert(Player::kCmdClearRematchReady == 0xC32E22FDu);
static_assert(Player::kRpcOnTimeOut == 0xA458690Bu);

}  // namespace Vantor
