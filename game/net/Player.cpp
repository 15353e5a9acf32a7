#include "game/net/Player.h"

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/UIBallList.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

namespace {
// Games in which this device acts for every participant.
bool ActsForAll() {
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return true;
    EGameType t = net->GameType();
    return t == EGameType::None || t == EGameType::AIPlay || t == EGameType::Testplay ||
           t == EGameType::Tutorial;
}
}  // namespace

const Engine::Net::MessageTable& Player::Messages() const {
    return kMessages.Table(NetworkBehaviour::Messages());
}

void Player::RegisterSyncVars(Engine::Net::SyncVarList& vars) {
    vars.Add(isReady).Add(isRematchReady).Add(isSceneChagnedReady).Add(playerId);
}

void Player::OnStartClient() {
    world().DontDestroyOnLoad(&gameObject());
    if (NetworkManager* net = NetworkManager::Instance()) net->RegisterPlayer(this);
}

void Player::OnNetworkDestroy() {
    if (NetworkManager* net = NetworkManager::Instance()) net->UnregisterPlayer(this);
}

void Player::OnEnterScene() {
    if (!isClient()) {
        world().log.Warning("[Player] OnEnterScene without a client");
        return;
    }
    if (hasAuthority() || ActsForAll()) CmdClientReadyInGameScene();
}

void Player::SetSpawnGolferToServer() {
    NetworkManager* net = NetworkManager::Instance();
    Engine::Net::NetworkConnection* owner = connectionToClient();
    if (!net || !owner) return;
    // One golfer per participant, however often the peer says it is ready.
    if (myGolfer) {
        world().log.Warning("CmdClientReadyInGameScene refused: the golfer exists already");
        return;
    }
    if (!owner->isReady()) {
        if (!waitingForClient) {
            waitingForClient = true;
            StartCoroutine(WaitForClientReady());
        }
        return;
    }
    Engine::GameObject* obj = net->CreateGolfer(net->IsTutorial());
    if (!obj) {
        world().log.Error("[Player] No golfer template");
        return;
    }
    net->SpawnWithClientAuthority(obj, *owner);
    Golfer* golfer = obj->GetComponent<Golfer>();
    myGolfer = golfer;
    if (golfer) golfer->SetGolferId(playerId);
}

Engine::Routine Player::WaitForClientReady() {
    for (;;) {
        co_await Engine::WaitForSeconds{0.25f};
        Engine::Net::NetworkConnection* owner = connectionToClient();
        if (!owner) break;
        if (owner->isReady()) {
            waitingForClient = false;
            SetSpawnGolferToServer();
            co_return;
        }
    }
    waitingForClient = false;
}

void Player::SendUsedItemData() {
    CmdSetReady();
}

void Player::SetReadyInGameScene(Golfer* golfer) {
    if (!isClient()) {
        world().log.Warning("[Player] SetReadyInGameScene without a client");
        return;
    }
    if (golfer) myGolfer = golfer;
    if (auto* im = InterfaceManager::Instance())
        ballItemList = im->GetUIComponent<UI::UIBallList>();
    if (hasAuthority() || ActsForAll()) SetupOwner();
}

void Player::SetupOwner() {
    isRematchReady = false;
    SendUsedItemData();
}

void Player::SetPlayerId(int id) {
    if (!isServer()) {
        world().log.Warning("[Player] SetPlayerId on a device that does not host");
        return;
    }
    playerId = id;
}

void Player::DoSyncGameDataRequest() {
    // The request goes through the golfer's swing input, which stores this
    // device's data and then loads the opponent's.
    InputControl* input = myGolfer ? myGolfer->InputEvent() : nullptr;
    if (!input) return;
    if (isServer())
        input->RpcOnSyncDataRequest();
    else
        input->CmdOnSyncDataRequest();
}

void Player::CmdClientReadyInGameSceneBody() {
    SetSpawnGolferToServer();
}
void Player::RpcOnTimeOutBody() {
    if (GameManager* gm = GameManager::Instance()) gm->OnTimeOut();
}

}  // namespace Vantor
