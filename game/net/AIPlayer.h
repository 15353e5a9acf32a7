#pragma once
#include <string>
#include <vector>

#include "engine/net/NetworkSession.h"
#include "game/core/ComputerOpponent.h"
#include "game/core/EAILevel.h"
#include "game/net/Player.h"

namespace Vantor {

// The participant of the computer opponent. It lives on the host only: its
// golfer is made there without a client owner, so no device has authority
// over it and the computer golfer plays its turns.
class AIPlayer : public Engine::Cloneable<AIPlayer, Player>, public ComputerOpponent {
public:
    AIPlayer() = default;

    // The computer golfer's template.
    Engine::Net::NetworkSession::Factory golferPrefab;
    EAILevel level = EAILevel::Champion;
    std::string DriverID;
    int UsedDriverLevel = 1;
    std::string AvatarID;
    // The balls offered in the opponent side of the ball list (after the
    // account's default ball).
    std::vector<std::string> ballIds;

    EAILevel Level() const override { return level; }
    std::string GetDriverID() const override { return DriverID; }
    int GetUsedDriverLevel() const override { return UsedDriverLevel; }

    // The name its made-up profile carries.
    std::string profileName = "Computer";

    // Registers on the host and makes up its profile, which completes the pairing.
    void OnStartClient() override;
    void MakeUpProfile();
    // Host: the computer golfer joins the scene with this participant's id.
    void SetSpawnGolferToServer() override;
    // The golfer's item record and the opponent's ball list, then this
    // device's player is ready.
    void SendUsedItemData() override;
    // The computer's profile is made where it joins; nothing travels.
    void SendProfileInfo() override {}

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<AIPlayer>(
        Player::kSceneFields, &AIPlayer::golferPrefab, &AIPlayer::level, &AIPlayer::DriverID,
        &AIPlayer::UsedDriverLevel, &AIPlayer::AvatarID, &AIPlayer::ballIds,
        &AIPlayer::profileName);
};

}  // namespace Vantor
