#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Object.h"

#include "services/backend/HttpBackendTransport.h"
#include "services/relay/RelaySettings.h"

namespace Engine {
class World;
}
namespace Services {
class LocalRelay;
}
namespace Vantor {
class NetworkManager;
}
class SearchReport;
class BackendConnection;

// A 1-vs-1 quick match found through the relay match-making service, played with a
// guest account on the embedded back-end: the lobby as
// the main scene with its match-making screen, the course scene of the match, and
// the search started once the lobby is up. The relay is the embedded one or a
// golf-server's; nobody found means a game against the computer.
class RelayMatchGame {
public:
    struct Options {
        std::string course = "PracticeRange";
        std::string name = "Player";
        int score = 1000;
        float turnSeconds = 30;
        Services::RelaySettings relay;
        // A golf-server's back-end to sign in to; none: the embedded one.
        std::optional<Services::HttpBackendSettings> backend;
        // Said once at each step of the search (searching, paired, in the course).
        std::function<void(const std::string&)> report;
        // Plays this device's shots by script to the game's end and says the result.
        bool playOut = false;
    };
    static constexpr const char* SceneName = "Match";
    static constexpr const char* MatchVersion = "1";

    // Builds the device and starts the search (steps the World until the lobby is
    // up). Nothing, and why in `error`, when the course cannot be loaded.
    static std::unique_ptr<RelayMatchGame> Start(Engine::World& world,
                                                 const std::filesystem::path& content,
                                                 const Options& options, std::string& error);
    ~RelayMatchGame();

    // Follows the search; call once per frame. True once this device stands in the
    // course scene with both participants registered.
    bool Frame();
    bool InCourse() const { return inCourse_; }
    // With playOut: the game has ended and its result was said a while ago, so the
    // other device has had the last shot too, and the coins the back-end keeps
    // afterwards were said.
    bool Finished() const { return finishedFrames_ > 120 && coinsSaid_; }

private:
    RelayMatchGame(Engine::World& world, Options options);
    void Say(const std::string& line);
    void PlayOut();

    Engine::World& world_;
    Options options_;
    // The guest account the match reads its items from; it goes before the World.
    std::unique_ptr<BackendConnection> account_;
    std::shared_ptr<Services::LocalRelay> embedded_;
    Engine::Ref<SearchReport> reporter_;
    bool paired_ = false;
    bool inCourse_ = false;
    int shotRound_ = -1;
    int readyFrames_ = 0;
    int finishedFrames_ = -1;
    int coinsBefore_ = 0;
    bool coinsSaid_ = false;
};
