#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/EAILevel.h"
#include "game/core/EModeType.h"

namespace Engine {
class Camera;
class GameObject;
class World;
}  // namespace Engine

struct CourseData;
namespace Services {
class IRelayLink;
}

namespace Vantor {
class AIPlayer;
class GameManager;
class GameSetting;
class InterfaceManager;
class Mode;
class NetworkManager;
namespace UI {
class UIController;
}

// The course scene of a game, as the app, the tests and the benchmarks play it:
// the course from its file, the match screens (HUD, ball list, loading screen,
// reward screen and the popups the modes ask for), the swing controller screen,
// the main camera carrying the shot camera, the sounds and the match flow
// manager; and the device around it: the settings with the course and a mode
// template, the ball, participant and golfer templates of the connection
// manager, the scene registered with the scene manager by its name.
class CourseScene {
public:
    // Where the swing screen puts the tee ball and the target circle (reference
    // pixels from the bottom of the 1080x1920 screen; the ball is centred).
    static constexpr float BallScreenX = 540, BallScreenY = 700, CircleScreenY = 500;

    // What the scene holds once built.
    struct Parts {
        Engine::GameObject* respawn = nullptr;  // of the first usable tee set, if any
        InterfaceManager* screens = nullptr;
        UI::UIController* swing = nullptr;  // unless left out
        Engine::Camera* camera = nullptr;
        GameManager* manager = nullptr;
    };

    // The computer golfer that joins a local game, and what it plays with.
    // The computer's loadout, catalog items: by default the starting driver at level 2
    // and a wind ball and a distance ball to choose from.
    // The computer golfer that joins a local game, and what it plays with.
    // The computer's loadout, catalog items: by default the starting driver at level 2
    // and a wind ball and a distance ball to choose from.
    struct Opponent {
        // None: drawn from the player's rating when the computer joins.
        EAILevel level = EAILevel::None;
        std::string driver = "Driver-T1-0001000";
        int driverLevel = 2;
        // Its caddie: five seconds more for each of its turns.
        std::string caddie = "Avatar-T3-0020002";
        std::vector<std::string> balls = {"Ball-T2-0010000", "Ball-T2-0010001"};
    };

    struct Options {
        std::string scene = "Course";       // its name in the scene manager
        std::string map = "PracticeRange";  // the course's map in the settings
        // The course, loaded by LoadCourse; without one `buildCourse` lays it out.
        std::shared_ptr<const CourseData> course;
        std::function<void(Engine::World&)> buildCourse;
        float turnTime = 30;
        int minWindPower = 1, maxWindPower = 3;
        // The modes the template plays, and the mode added to it (a ShotLogMode
        // by default); `shots` above 0 replaces the mode's own count.
        std::vector<EModeType> modes = {EModeType::Multiplay};
        std::function<Mode*(Engine::GameObject&)> addMode;
        int shots = 0;
        // The HUD's shot dots of each golfer.
        int dots = 4;
        // Without the swing screen the swing input only takes what it is given.
        bool swingScreen = true;
        // The ball template: the game's ball unless given.
        std::function<Engine::GameObject*(Engine::World&)> makeBall;
        // What the caller adds of its own: to the ball template, and to the
        // scene once it is built (the app's board and look).
        std::function<void(Engine::GameObject&)> dressBall;
        std::function<void(Engine::World&, const Parts&)> dress;
        // How long a sound plays on the device (a short tone unless given).
        std::function<float(const std::string&)> clipSeconds;
        // The computer participant that stands in when a search finds nobody.
        Opponent computer;
        // The link to the relay match-making service (none: no 1-vs-1 search).
        std::function<std::unique_ptr<Services::IRelayLink>()> relay;
    };

    // The device for the scene's games.
    struct Device {
        NetworkManager* net = nullptr;
        GameSetting* settings = nullptr;
        Mode* mode = nullptr;  // the mode template
        Engine::GameObject* ballTemplate = nullptr;
    };

    // A course file of `content` by name ("PracticeRange") with a usable tee set;
    // nothing, and why in `error`, otherwise.
    static std::shared_ptr<const CourseData> LoadCourse(const std::filesystem::path& content,
                                                        const std::string& name,
                                                        std::string& error);
    // A course file name without path parts.
    static bool IsCourseName(const std::string& name);

    // Sets up `world` for games on the scene (in its scope) and registers the
    // scene, with an empty main scene for the way back.
    static Device Prepare(Engine::World& world, const Options& options);
    // Builds the scene in `world`: what the scene manager runs when it loads it.
    static Parts Build(Engine::World& world, const Options& options);
    // Prepares the device and starts a local game against the computer: this
    // device's participant first (a few fixed frames), then the computer's,
    // with stand-ins for the catalog and inventory the computer reads until an
    // account is played. Nothing, and why in `error`, when it does not start.
    static AIPlayer* StartAgainstComputer(Engine::World& world, const Options& options,
                                          const Opponent& opponent, std::string& error);

    // The pieces, shared with the scenes of the app.
    // A main camera pitched so the ball at `respawn` sits where the swing screen
    // expects it, carrying the shot camera.
    static Engine::Camera* MakeMainCamera(Engine::World& world, Engine::Vector3 respawn,
                                          Engine::Vector3 cameraPoint);
    // The swing controller screen: the ball image over the tee ball, the pulled
    // copy, the driver, the swinging arrow and the target circle with its rings.
    static UI::UIController* MakeSwingScreen(Engine::World& world);
    // The sounds of a drive by name.
    static void MakeSounds(Engine::World& world,
                           const std::function<float(const std::string&)>& clipSeconds = {});
    // The computer's participant with what it plays with, not yet spawned.
    static Engine::GameObject* MakeAIPlayer(Engine::World& world, const Opponent& opponent);
    // A golfer as the connection manager spawns it: this device's or the computer's.
    static Engine::GameObject* MakeGolfer(Engine::World& world, bool computer = false);
    // The ball template the golfers of the device's next game are given.
    static Engine::GameObject* BallTemplate(Engine::World& world);
    // The computer's participant, spawned into the running local game.
    static AIPlayer* JoinComputer(Engine::World& world, NetworkManager& net,
                                  const Opponent& opponent, std::string& error);
    // The respawn point of the course's first usable tee set, if any.
    static Engine::GameObject* FirstRespawn(Engine::World& world, const CourseData& course);
};

}  // namespace Vantor
