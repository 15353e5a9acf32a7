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
    Player() = default;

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

    void CmdClientReadyInGameScene() { Send<&Player::CmdClientReadyInGameSceneBody>(); }
    void CmdSetReady() override { Send<&Player::CmdSetReadyBody>(); }
    void CmdClearReady() override { Send<&Player::CmdClearReadyBody>(); }
    void CmdSetRematchReady() { Send<&Player::CmdSetRematchReadyBody>(); }
    void CmdClearRematchReady() override { Send<&Player::CmdClearRematchReadyBody>(); }
    void RpcOnTimeOut() { Send<&Player::RpcOnTimeOutBody>(); }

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

public:
    // Every message once: wire name, listed id, body.
    static constexpr auto kMessages = Engine::Net::DeclareMessages(
        "Player",
        Engine::Net::Message<&Player::CmdClientReadyInGameSceneBody>("CmdClientReadyInGameScene",
                                                                     0x7af814feu),
        Engine::Net::Message<&Player::CmdSetReadyBody>("CmdSetReady", 0xbf0ca0c2u),
        Engine::Net::Message<&Player::CmdClearReadyBody>("CmdClearReady", 0x10570d77u),
        Engine::Net::Message<&Player::CmdSetRematchReadyBody>("CmdSetRematchReady", 0xca955552u),
        Engine::Net::Message<&Player::CmdClearRematchReadyBody>("CmdClearRematchReady",
                                                                0xc32e22fdu),
        Engine::Net::Message<&Player::RpcOnTimeOutBody>("RpcOnTimeOut", 0xa458690bu));

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<Player>();
};

}  // namespace Vantor
