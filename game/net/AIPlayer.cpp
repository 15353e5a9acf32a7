#include "game/net/AIPlayer.h"

#include "game/core/Golfer.h"
#include "game/core/MatchAccount.h"
#include "game/net/NetworkManager.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"

namespace Vantor {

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
    // The HUD's driver panels and the computer's caddie.
    if (auto* hud = im ? im->GetUIComponent<UI::GameHUD>("gameInfo") : nullptr) {
        hud->SetMyPlayerDriverInfo();
        hud->SetOtherPlayerDriverInfo(DriverID, std::to_string(UsedDriverLevel));
    }
    if (auto* avatar = im ? im->GetUIComponent<UI::UIAvatar>("avatar") : nullptr)
        avatar->SetOtherAvatar(AvatarID);
    auto* list = im ? im->GetUIComponent<UI::UIBallList>("ballList") : nullptr;
    // The items are made up once per course scene.
    if (list && !list->HasOtherRows()) {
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
