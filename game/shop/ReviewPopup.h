#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class PlayerData;

// Asks the player to rate the game. Yes records the answer in the player's data and opens
// the game's store page; no closes it, and it may ask again after later games.
class ReviewPopup : public Vantor::UI::UIPopup {
public:
    // Games between two questions.
    static constexpr int GamesPerQuestion = 3;

    static ReviewPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void OnYesButtonClick();
    // Counts a played game; on every third while the player has not answered yes, asks.
    void ShouldActiveReivewPopup(PlayerData& player);
};
