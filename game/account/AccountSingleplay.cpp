/*
 * Forwards what the challenges and the tutorial ask of the account to the PlayerData instance and
 * keeps no state of its own. Install hands the World a fresh adapter. Coins pass straight through,
 * while a box request is routed by its label to the matching PlayerData call.
 */
#include "game/account/AccountSingleplay.h"

#include <memory>

#include "game/account/PlayerData.h"

void AccountSingleplay::Install(Engine::World& world) {
    Vantor::SingleplayAccount::Install(world, std::make_unique<AccountSingleplay>());
}

void AccountSingleplay::GetSingleRewardCoin(const std::string& label, int count,
                                            CoinCallback callback) {
    PlayerData::Instance()->GetSingleRewardCoin(label, count, std::move(callback));
}

void AccountSingleplay::GetChallengeBox(const std::string& label, int count, BoxCallback callback) {
    PlayerData* player = PlayerData::Instance();
    PlayerData::ShotOutBoxCallback reply =
        [callback = std::move(callback)](const std::string& result,
                                         const std::optional<std::vector<std::string>>& items) {
            // PlayerData may answer without a list, but BoxCallback takes a plain one, so a
            // missing list arrives as an empty one.
            if (callback) callback(result, items ? *items : std::vector<std::string>{});
        };
    if (label == "MovingBalloonBox")
        player->GetMovingBalloonBox(count, std::move(reply));
    else if (label == "CrossingRiverBox")
        player->GetCrossingRiverBox(count, std::move(reply));
    else if (label == "DesertHighwayBox")
        player->GetDesertHighwayBox(count, std::move(reply));
}

bool AccountSingleplay::IsTutorialBox() const {
    return PlayerData::Instance()->IsTutorialBox();
}

void AccountSingleplay::SetTutorialComplete() {
    PlayerData::Instance()->IsTutorialComplete = true;
}
