#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/EAILevel.h"
#include "game/scenes/ShotLogMode.h"

namespace Engine {
class World;
}
namespace Vantor {
class AIGolfer;
class GameManager;
class NetworkManager;
}  // namespace Vantor
class VsComputerBoard;
class BackendConnection;

// A game against the computer golfer on one course, on this device alone:
// the settings with a short test-mode game, the course scene with the match
// screens, the swing controller, the shot camera and the match flow manager,
// the local game started through the connection manager and the computer
// joined as the second participant. The player's account (a guest on the
// embedded back-end) is loaded first: the golfer plays with its equipped items. The board shows every drive and the
// totals, and who drove further once the last shot is at rest.
class VsComputerGame {
public:
    struct Options {
        std::string course = "PalmPoint";
        int shots = 0;  // both golfers together; 0 keeps the mode's own count
        float turnSeconds = 30;
        Vantor::EAILevel level = Vantor::EAILevel::Champion;
    };
    // One finished turn as the game scored it.
    using Shot = Vantor::ShotLogMode::Shot;

    // Loads the account, then builds and starts the game in `world` (steps it
    // until this device's participant is listed). Nothing, and why in `error`,
    // when the account or the course cannot be loaded or the game does not start.
    static std::unique_ptr<VsComputerGame> Start(Engine::World& world,
                                                 const std::filesystem::path& content,
                                                 const Options& options, std::string& error);

    Vantor::GameManager* Manager() const;
    Vantor::AIGolfer* Computer() const;
    bool Ended() const;
    // The turns finished so far, in order.
    const std::vector<Shot>& Shots() const { return ShotsOf(world_); }
    static const std::vector<Shot>& ShotsOf(Engine::World& world);
    VsComputerBoard* Board() const;

    ~VsComputerGame();

private:
    VsComputerGame(Engine::World& world, std::unique_ptr<BackendConnection> account);
    Engine::World& world_;
    std::unique_ptr<BackendConnection> account_;
};
