/*
 * Plays the part of a second participant when a computer is the opponent. In a new match
 * OnStartClient leads to SendProfileInfo, which makes up the rating and level and hands the
 * profile to the NetworkManager; on the course a golfer is spawned and SendUsedItemData draws its
 * items once. For a takeover during play, SetPlayerInfoCopy must run before SetSwitchGolfer,
 * because the new golfer gets its id from this participant. AvatarID, DriverID and UsedDriverLevel
 * hold the chosen items for both paths.
 */
#include "game/net/AIPlayer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchMakingAccount.h"
#include "game/net/NetworkManager.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"

namespace Vantor {

namespace {

// A whole number from min up to, not including, max; min when they meet.
int Draw(Engine::Random& random, int min, int max) {
    // The guard keeps an empty or reversed range away from Range, which callers rely on when their
    // limits meet.
    return max <= min ? min : random.Range(min, max);
}

// "US" twice, then each code once.
constexpr std::array<const char*, 174> kCountries = {
    "US", "US", "AE", "AG", "AI", "AL", "AM", "AN", "AO", "AR", "AT", "AU", "AW", "AZ", "BA", "BB",
    "BD", "BE", "BF", "BG", "BH", "BJ", "BM", "BN", "BO", "BR", "BS", "BT", "BW", "BY", "BZ", "CA",
    "CG", "CH", "CI", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CY", "CZ", "DE", "DK", "DM", "DO",
    "DZ", "EC", "EE", "EG", "ES", "FI", "FM", "FR", "GA", "UK", "GD", "GH", "GM", "GR", "GT", "GW",
    "GY", "HK", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IN", "IQ", "IR", "IS", "IT", "JM", "JO",
    "JP", "KE", "KG", "KH", "KN", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LT",
    "LU", "LV", "MA", "MD", "MG", "MK", "ML", "MM", "MN", "MO", "MR", "MS", "MT", "MU", "MW", "MX",
    "MZ", "NA", "NE", "NG", "NI", "NL", "NO", "NP", "NZ", "OM", "PA", "PE", "PG", "PH", "PJ", "PK",
    "PL", "PT", "PW", "PY", "QA", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SI",
    "SK", "SL", "SN", "SR", "ST", "SV", "SZ", "TC", "TD", "TG", "TH", "TJ", "TM", "TN", "TR", "TT",
    "TW", "TZ", "UA", "UG", "UY", "UZ", "VC", "VE", "VG", "VN", "YE", "ZA", "ZM", "ZW"};

}  // namespace

// Picks a level by walking the weights, taking each one it passes off the pick. With score 1000
// the weights are 10, 70, 20; a pick of 85 becomes 75, then 5, which is below 20, so the third
// level is returned. The cast needs Rookie, Pro and Champion to be 1, 2 and 3. The limits belong
// to the upper band: 500 uses the second row and 3000 the third.
EAILevel AIPlayer::GetAILevel(int score, Engine::Random& random) {
    // Weights of Rookie, Pro and Champion by the player's rating.
    std::array<int, 3> weights = score < 500    ? std::array<int, 3>{70, 30, 0}
                                 : score < 3000 ? std::array<int, 3>{10, 70, 20}
                                                : std::array<int, 3>{0, 30, 70};
    int pick = random.Range(0, weights[0] + weights[1] + weights[2]);
    for (int i = 0; i < 3; ++i) {
        if (pick < weights[i]) return static_cast<EAILevel>(i + 1);
        pick -= weights[i];
    }
    // The pick starts below the sum of the weights, so the loop has returned by now; this only
    // closes the function.
    return EAILevel::Champion;
}

// A player at 1000 gives 900 to 989. An entry score of 950 narrows that to 950 to 989, and one of
// 1000 makes both limits 1000, which Draw returns as it is. Low ratings make the range negative: a
// player at 5 draws from -95 to -6, and the absolute value turns that into 6 to 95.
int AIPlayer::MakeRating(int playerScore, std::optional<int> entryScore, Engine::Random& random) {
    int low = playerScore - 100, high = playerScore - 10;
    if (entryScore) {
        low = std::max(low, *entryScore);
        high = std::max(high, *entryScore);
    }
    return std::abs(Draw(random, low, high));
}

// The draw r has 101 values, 0 to 100, so the thresholds are close to percentages but not exact.
// For map 2, 0 to 40 gives set 0, 41 to 90 gives set 1 and 91 to 100 gives set 2. Indexes without
// a case, such as 9 and 10, use set 4. The caller must limit the result to the sets it has.
int AIPlayer::GetItemDetaileIndex(int mapIndex, Engine::Random& random) {
    const int r = random.Range(0, 101);
    switch (mapIndex) {
        case 0:
        case 11:
        case 12:
            return 0;
        case 1:
            return r > 70 ? 1 : 0;
        case 2:
            return r <= 40 ? 0 : r > 90 ? 2 : 1;
        case 3:
            return r > 70 ? 2 : 1;
        case 4:
            return r <= 10 ? 1 : r <= 80 ? 2 : 3;
        case 5:
            return r > 40 ? 3 : 2;
        case 6:
            return 3;
        case 7:
            return r <= 70 ? 3 : 4;
        case 8:
            return r <= 20 ? 3 : 4;
        default:
            return 4;
    }
}

std::string AIPlayer::GetAIPlayerRandomCountry(Engine::Random& random) {
    // The upper bound is excluded, so the index stays inside the array. The double entry gives
    // "US" two chances in 174.
    return kCountries[static_cast<size_t>(random.Range(0, static_cast<int>(kCountries.size())))];
}

// Draws from the set without changing it. An empty avatar list leaves avatarId empty, and an empty
// driver list falls back to the default driver at level 1.
AIPlayer::Loadout AIPlayer::MakeLoadout(const ItemDetaile& set, const std::string& defaultBall,
                                        const std::string& defaultDriver, Engine::Random& random) {
    Loadout out;
    if (!set.avatarId.empty())
        out.avatarId = set.avatarId[static_cast<size_t>(
            random.Range(0, static_cast<int>(set.avatarId.size())))];
    // The upper limit is excluded: with a minimum of 1, a maximum of 4 and three balls in the set,
    // the count is 1 or 2. When the minimum is above the number of different balls the count
    // cannot be reached, and the limit on draws below ends the loop.
    const int ballCount = Draw(random, set.minBallCount,
                               std::min(set.maxBallCount, static_cast<int>(set.ballId.size())));
    // The default ball comes first and is not part of ballCount, so the list has at least this one
    // entry.
    out.balls.push_back(defaultBall);
    // A repeated draw is dropped; after 16 draws the list stays as it is.
    std::vector<std::string> taken;
    for (int draws = 0;
         draws < 16 && static_cast<int>(taken.size()) < ballCount && !set.ballId.empty(); ++draws) {
        const std::string& id =
            set.ballId[static_cast<size_t>(random.Range(0, static_cast<int>(set.ballId.size())))];
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) taken.push_back(id);
    }
    out.balls.insert(out.balls.end(), taken.begin(), taken.end());
    out.driverId = set.driverId.empty()
                       ? defaultDriver
                       : set.driverId[static_cast<size_t>(
                                          random.Range(0, static_cast<int>(set.driverId.size())))]
                             .id;
    // Only the id was kept, so the entry is looked up again for its level range; if an id is
    // listed twice, the first entry's range counts. A range of 3 to 6 gives level 3, 4 or 5. The
    // default driver is used only with an empty list, so it finds no entry and keeps level 1.
    auto driver = std::find_if(set.driverId.begin(), set.driverId.end(),
                               [&](const UseDriverInfo& d) { return d.id == out.driverId; });
    if (!out.driverId.empty() && driver != set.driverId.end())
        out.driverLevel = Draw(random, driver->minLevel, driver->maxLevel);
    return out;
}

// During play the usual start is skipped: the participant gets its id and record from
// SetPlayerInfoCopy, and a new profile would start the pairing again.
void AIPlayer::OnStartClient() {
    NetworkManager* net = NetworkManager::Instance();
    if (net && net->NetworkState() == ENetworkState::PlayGame) {
        // Taking over a dropped player: the takeover lists it in the player's place.
        world().DontDestroyOnLoad(&gameObject());
        return;
    }
    Player::OnStartClient();
    if (net) SendProfileInfo();
}

// Fills a fresh PlayerInfo, stores it as this participant's record and then reports it. With no
// nicknames configured, name and country keep their initial values.
void AIPlayer::SendProfileInfo() {
    MatchAccount& account = MatchAccount::Of(world());
    const int playerScore = account.GetPlayerInfoData().score;
    Engine::Random& random = world().random;
    PlayerInfo info;
    info.playfabId = AccountId;
    info.picture = account.GetDefaultProfilePicture(1);
    if (!aiplayerList.empty()) {
        const AIPlayerInfo& pick = aiplayerList[static_cast<size_t>(
            random.Range(0, static_cast<int>(aiplayerList.size())))];
        info.name = pick.name;
        info.countryCode = pick.countryCode;
    }
    // The level follows the player's own rating, not the made-up one drawn on the next line.
    level = GetAILevel(playerScore, random);
    info.score = MakeRating(playerScore, entryRestrictionsPoint, random);
    info.gradeRankNumber = 0;
    Info() = info;
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    // A quick or all-in game takes its map now, as a person's host would.
    if (net->IsQuickMatch() || net->IsAllIn()) {
        Engine::World& w = world();
        // One the player can enter and pay for: the player pays the entry fee.
        MatchMakingAccount& matching = MatchMakingAccount::Of(w);
        // The map must be set before the profile is reported, because SetConnectedPlayerProfile
        // passes the map name on to the account.
        net->SetupMatchInfo(matching.GetEnterTeeName(matching.GetScore(), matching.GetCoin(),
                                                     [&w](int n) { return w.random.Range(0, n); }));
    }
    // As a person's profile does: the pairing completes and the account hears of it.
    net->SetConnectedPlayerProfile(info);
}

// The account id and country are written after the copy, which would otherwise overwrite them. The
// other fields, such as name and score, stay those of the dropped player.
void AIPlayer::SetPlayerInfoCopy(int id, const PlayerInfo& copyInfo) {
    SetPlayerId(id);
    Info() = copyInfo;
    Info().playfabId = AccountId;
    Info().countryCode = GetAIPlayerRandomCountry(world().random);
}

// Replaces the other golfer in a running game, on the server only. The old golfer stays alive
// until the end because its items, balls, turn record, id and ball are read from it along the way.
void AIPlayer::SetSwitchGolfer() {
    NetworkManager* net = NetworkManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!net || !gm || !isServer()) return;
    Golfer* old = gm->GetOtherGolfer();
    if (!golferPrefab || !old) {
        world().log.Error("[AIPlayer] Nothing to take over");
        return;
    }
    Engine::GameObject* obj = golferPrefab(world());
    Golfer* golfer = obj ? obj->GetComponent<Golfer>() : nullptr;
    if (!golfer) return;
    // The dropped player's items, balls and shots so far.
    if (const auto& items = old->HasItem()) {
        golfer->SetHasItemInfo(*items);
        AvatarID = items->_avatarId;
        DriverID = items->_driverId;
        // atoi gives 0 for empty or non-numeric text, so the level is raised to at least 1: "7"
        // stays 7 and "" becomes 1.
        UsedDriverLevel = std::max(1, std::atoi(items->_driverLevel.c_str()));
    }
    golfer->SetCopyBallList(old->BallIndex(), old->ballList);
    golfer->TurnInfo() = old->TurnInfo();
    golfer->SetGolferId(ID());
    // The game manager is told the old golfer's id together with its replacement before the new
    // one is spawned and set up.
    gm->SetSwitchGolfer(old->ID(), golfer);
    net->Spawn(obj);
    golfer->Initialize();
    golfer->Setup(gm->RespawnTr.Get());
    if (!gm->IsMyTurn() && gm->GameState() != EGameState::TimesUp) {
        // It was the dropped player's turn: the computer plays it.
        gm->SetForceCurrentGolfer(golfer);
        golfer->Ball = old->Ball;
        // In the Ready state the turn has yet to begin, so it is started normally; in other states
        // the golfer is put straight into the turn under way.
        if (gm->GameState() == EGameState::Ready)
            golfer->StartTurn();
        else
            golfer->ForceInputController();
    }
    world().Destroy(&old->gameObject());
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
    // No device answers for the computer, so it reports itself ready here; IsAllPlayerReady would
    // otherwise stay false.
    CmdSetReady();
}

// The draw happens once, but the later steps run on each call and reuse the stored ids, so a
// repeated call shows the same items again.
void AIPlayer::SendUsedItemData() {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* list = im ? im->GetUIComponent<UI::UIBallList>("ballList") : nullptr;
    // The items are drawn once per course scene from the map's item set.
    if (list && !list->HasOtherRows() && !itemArr.empty()) {
        int index = GetItemDetaileIndex(mapIndex, world().random);
        // The drawn index can be as high as 4; with three sets it is limited to 2.
        index = std::min(index, static_cast<int>(itemArr.size()) - 1);
        MatchAccount& account = MatchAccount::Of(world());
        const std::string defaultBall = account.GetDefaultBallId();
        Loadout items = MakeLoadout(itemArr[static_cast<size_t>(index)], defaultBall,
                                    account.GetDefaultDriverId(), world().random);
        AvatarID = items.avatarId;
        DriverID = items.driverId;
        UsedDriverLevel = items.driverLevel;
        // These rows are also the mark that the items have been drawn: HasOtherRows is what the
        // condition above tests.
        list->SetupOtherPlayerTemplate(items.balls, defaultBall);
    }
    if (Golfer* golfer = MyGolfer())
        golfer->SetHasItemInfo(AvatarID, DriverID, std::to_string(UsedDriverLevel), "");
    // The HUD's driver panels and the computer's caddie.
    if (auto* hud = im ? im->GetUIComponent<UI::GameHUD>("gameInfo") : nullptr) {
        hud->SetMyPlayerDriverInfo();
        hud->SetOtherPlayerDriverInfo(DriverID, std::to_string(UsedDriverLevel));
    }
    if (auto* avatar = im ? im->GetUIComponent<UI::UIAvatar>("avatar") : nullptr)
        avatar->SetOtherAvatar(AvatarID);
    // The opponent's items are applied: this device's player is ready, as it is
    // when a person's record arrives.
    if (NetworkManager* net = NetworkManager::Instance())
        if (Player* own = net->GetOwnerPlayer(); own && own != this) own->CmdSetReady();
}

}  // namespace Vantor
