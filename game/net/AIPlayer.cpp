#include "game/net/AIPlayer.h"

#include <cstdlib>

#include "game/core/Golfer.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchMakingAccount.h"
#include "game/core/UIBallList.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

void AIPlayer::OnStartClient() {
    Player::OnStartClient();
    NetworkManager* net = NetworkManager::Instance();
    if (net && net->NetworkState() != ENetworkState::PlayGame) MakeUpProfile();
}

void AIPlayer::MakeUpProfile() {
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    // A rating a little below the player's, so the computer looks like a fair draw.
    const int own = MatchMakingAccount::Of(world()).GetScore();
    PlayerInfo info;
    info.name = profileName;
    info.playfabId = "AIPlayer";
    info.score = std::abs(world().random.Range(own - 100, own - 10));
    if (net->IsQuickMatch() || net->IsAllIn()) {
        Engine::World& w = world();
        net->SetupMatchInfo(MatchMakingAccount::Of(w).GetEnterTeeName(
            own, 1 << 30, [&w](int n) { return w.random.Range(0, n); }));
    }
    net->SetConnectedPlayerProfile(info);
}

void AIPlayer::SetSpawnGolferToServer() {
    NetworkManager* net = NetworkManager::Instance();
    if (!net || !isServer()) return;
    if (!golferPrefab) {
        world().log.Error("[AIPlayer] No golfer template");
        return;
    }
    Engine::GameObject* obj = golferPrefab(world());
    if (!obj) return;
    // No client owns the computer's golfer, so no device reads touches for it.
    net->Spawn(obj);
    if (Golfer* golfer = obj->GetComponent<Golfer>()) golfer->SetGolferId(ID());
    CmdSetReady();
}

void AIPlayer::SendUsedItemData() {
    Golfer* golfer = MyGolfer();
    if (golfer) golfer->SetHasItemInfo(AvatarID, DriverID, std::to_string(UsedDriverLevel), "");
    auto* im = InterfaceManager::InstanceOrNull();
    auto* list = im ? im->GetUIComponent<UI::UIBallList>("ballList") : nullptr;
    // The items are made up once per course scene.
    if (list && list->otherScroller.listCellView.empty()) {
        std::string defaultBall = MatchAccount::Of(world()).GetDefaultBallId();
        std::vector<std::string> ids{defaultBall};
        ids.insert(ids.end(), ballIds.begin(), ballIds.end());
        list->SetupOtherPlayerTemplate(ids, defaultBall);
    }
    // The opponent's items are applied: this device's player is ready, as it is
    // when a person's record arrives.
    if (NetworkManager* net = NetworkManager::Instance())
        if (Player* own = net->GetOwnerPlayer(); own && own != this) own->CmdSetReady();
}

}  // namespace Vantor
