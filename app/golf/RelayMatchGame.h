#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

#include "services/backend/HttpBackendTransport.h"
#include "services/relay/RelaySettings.h"

namespace Engine {
class World;
}
namespace Vantor {
class NetworkManager;
class GameManager;
class GolfBall;
struct ShootingInfoSnapshot;
}  // namespace Vantor
class SearchReport;
class BackendConnection;

// A 1-vs-1 match found through the relay match-making service, played with a guest
// account on the embedded back-end or a golf-server's: the main menu comes up and its
// home tab's quick-match card (or the card of a chosen map, or "All In") is tapped at
// once, the search runs behind the match-making screen and leads into the map's course
// scene. A friend match instead starts from the leaderboard: the inviter taps the
// friend's row and, once the friend shows as idle, the profile's match button; the
// friend waits on the home tab and says yes to the invitation. The relay is the embedded
// one or a golf-server's; nobody found means a game against the computer.
class RelayMatchGame {
public:
    struct Options {
        // The map card to tap by its map name; empty: the quick-match card.
        std::string map;
        std::string name = "Player";
        // The rating the guest plays under; none: the account's own.
        std::optional<int> score;
        // A friend match: the display name of the friend to invite; or, with
        // acceptFriendMatch, no card is tapped and the first invitation is taken.
        std::string inviteFriend;
        bool acceptFriendMatch = false;
        Services::RelaySettings relay;
        // A golf-server's back-end to sign in to; none: the embedded one.
        std::optional<Services::HttpBackendSettings> backend;
        // Said once at each step of the search (searching, paired, in the course).
        std::function<void(const std::string&)> report;
        // Plays this device's shots by script to the game's end and says the result.
        bool playOut = false;
    };
    // Builds the device and starts the search (steps the World until the main menu
    // is up). Nothing, and why in `error`, when the account does not load or the
    // menu has no such card.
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
    bool Finished() const;

    // Where a shot's ball comes to rest, and how far from the tee it first touched down
    // and rests (the game's own measure).
    struct Rest {
        Engine::Vector3 at;
        float carry = 0, distance = 0;
        bool onField = false;
    };
    // The script's look-ahead of a shot from `ball` on the tee, in the ball's World.
    static Rest WhereItRests(Vantor::GolfBall& ball, const Vantor::ShootingInfoSnapshot& shot);
    // The pull of this device's next shot: one whose ball comes to rest on the field;
    // `rest` says where.
    static float ChooseDrive(Vantor::GolfBall& ball, Engine::Vector3 wind, bool host, Rest& rest);

private:
    RelayMatchGame(Engine::World& world, Options options);
    void Say(const std::string& line);
    void PlayOut();
    // The longest pull is the longest the script ever drove: longer flights make a slow
    // peer's turn result come later, and a game waits for it only so long.
    static constexpr float kShortestPull = 0.4f, kLongestPull = 0.81f;
    static constexpr int kPullSteps = 41;
    // How far short or long of where it should rest a scripted shot may stop.
    static constexpr float kLandingSpread = 20.f;
    // Says each turn's end and each turn that ran out of time, as this device saw them.
    void ReportTurns(Vantor::GameManager& gm);
    // The friend match's taps, as a player would make them, until the pairing.
    void InviteFriend();
    void AcceptInvitation();

    Engine::World& world_;
    Options options_;
    // The guest account the match reads its items from; it goes before the World.
    std::unique_ptr<BackendConnection> account_;
    Engine::Ref<SearchReport> reporter_;
    bool paired_ = false;
    bool inCourse_ = false;
    int shotRound_ = -1;
    int reportedRound_ = 0;
    int timesUpRound_ = -1;
    // The game time the turn opened and the game ended (-1: not yet).
    double readySince_ = -1;
    double finishedAt_ = -1;
    bool coinsAsked_ = false;
    // Seconds of game time: the aim before a shot, the end's last shot and the coins'
    // settling.
    static constexpr double kAimTime = 1, kEndWait = 2, kCoinsWait = 3;
    int coinsBefore_ = 0;
    bool coinsSaid_ = false;
    // Frames until the next friend-match tap; whether the invitation went out or was taken.
    int friendWait_ = 0;
    bool friendAsked_ = false;
};
