#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class World;
}
class BackendConnection;

// A single-play challenge started from the command line as the home tab's challenge card
// starts it: the guest account of the embedded back-end, the main menu, a tap on the card.
// The challenge asks the back-end for its lock and its reward as from the menu, and its
// result popups lead back to the menu. With nobody at the screen (`unattended`) the rules'
// start is tapped once they show, and the turns run out on their timer.
class ChallengeGame {
public:
    // Whether `map` is one of the challenges' maps.
    static bool IsChallenge(const std::string& map);
    // Nothing, and why in `error`, when the account does not load, the menu has no card of
    // the challenge or the challenge is locked until later.
    static std::unique_ptr<ChallengeGame> Start(Engine::World& world,
                                                const std::filesystem::path& content,
                                                const std::string& map, bool unattended,
                                                std::string& error);
    // Whether the challenge's result (its reward, or the warm-up's coins) is on the screen.
    bool ShowsResult() const;

    ~ChallengeGame();

private:
    ChallengeGame(Engine::World& world, std::unique_ptr<BackendConnection> account);
    Engine::World& world_;
    std::unique_ptr<BackendConnection> account_;
};
