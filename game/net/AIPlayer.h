#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkSession.h"
#include "game/core/ComputerOpponent.h"
#include "game/core/EAILevel.h"
#include "game/net/AIPlayerInfo.h"
#include "game/net/ItemDetaile.h"
#include "game/net/Player.h"

namespace Engine {
class Random;
}

namespace Vantor {

// The participant of the computer opponent. It lives on the host only: its
// golfer is made there without a client owner, so no device has authority
// over it and the computer golfer plays its turns. It makes up its profile
// from the player's rating and its items from the map being played.
class AIPlayer : public Engine::Cloneable<AIPlayer, Player>, public ComputerOpponent {
public:
    AIPlayer() = default;

    // The account id every computer opponent reports.
    static constexpr const char* AccountId = "AIPlayer";

    // The computer golfer's template.
    Engine::Net::NetworkSession::Factory golferPrefab;
    // The item sets by map (at least five) and the nicknames: editor data.
    std::vector<ItemDetaile> itemArr;
    std::vector<AIPlayerInfo> aiplayerList;
    // The map row being played: its index among the 1-vs-1 maps, and the entry
    // score when the row is locked by score.
    int mapIndex = 0;
    std::optional<int> entryRestrictionsPoint;

    EAILevel level = EAILevel::Champion;
    std::string DriverID;
    int UsedDriverLevel = 1;
    std::string AvatarID;

    EAILevel Level() const override { return level; }
    std::string GetDriverID() const override { return DriverID; }
    int GetUsedDriverLevel() const override { return UsedDriverLevel; }

    // The draws, each from `random`.
    // The skill against a player of that rating.
    static EAILevel GetAILevel(int score, Engine::Random& random);
    // The computer's rating against a player of that rating: drawn between
    // 100 and 10 below it (not below the map's entry score), as a positive number.
    static int MakeRating(int playerScore, std::optional<int> entryScore, Engine::Random& random);
    // The item set of a map index.
    static int GetItemDetaileIndex(int mapIndex, Engine::Random& random);
    static std::string GetAIPlayerRandomCountry(Engine::Random& random);
    // The made-up items of a set: caddie, driver with its level and the balls
    // after the default ball.
    struct Loadout {
        std::string avatarId, driverId;
        int driverLevel = 1;
        std::vector<std::string> balls;
    };
    static Loadout MakeLoadout(const ItemDetaile& set, const std::string& defaultBall,
                               const std::string& defaultDriver, Engine::Random& random);

    // Host: registers and makes up the profile unless a game is running.
    void OnStartClient() override;
    // Host: the computer golfer joins the scene with this participant's id.
    void SetSpawnGolferToServer() override;
    // The golfer's item record and the opponent's ball list, made up once per
    // course scene; then this device's player is ready.
    void SendUsedItemData() override;
    // The made-up profile: a nickname and country of the list, the second
    // default picture, a rating near the player's and the level from it.
    void SendProfileInfo() override;

    // Takeover of a dropped player: this participant takes its id and its own
    // profile record, with this account id and a random country.
    void SetPlayerInfoCopy(int id, const PlayerInfo& copyInfo);
    // Host, after the copy: a computer golfer takes over the dropped player's golfer
    // with its items, balls and shots so far and, when it was to shoot, its turn.
    void SetSwitchGolfer();

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<AIPlayer>(
        Player::kSceneFields, &AIPlayer::golferPrefab, &AIPlayer::itemArr, &AIPlayer::aiplayerList,
        &AIPlayer::mapIndex, &AIPlayer::entryRestrictionsPoint, &AIPlayer::level,
        &AIPlayer::DriverID, &AIPlayer::UsedDriverLevel, &AIPlayer::AvatarID);
};

}  // namespace Vantor
