#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/scenes/CourseScene.h"

namespace Engine {
class World;
}
struct MapUIData;

namespace Vantor {

class TutorialController;

// The course scenes of the single-play challenges and of the tutorial: one scene per
// challenge course ("EasyWarmUp_00", "MovingBalloon_00", "CrossTheRiver_00",
// "DesertHighway_00"; the tutorial plays on the warm-up's), each with the challenge
// results and the tutorial's script, the map records of the map table and a mode template
// per challenge. The connection manager's single-play and tutorial starts load them.
class ChallengeScenes {
public:
    // The challenge maps, each played on the course of its name.
    static const std::vector<std::string>& Maps();
    // The scene of a challenge map.
    static std::string SceneName(const std::string& map) { return map + "_00"; }

    // Readies the device (connection manager, golfers, ball) and registers the scenes from
    // the courses in `content`; `look` gives the caller's dress of each scene and of the
    // ball, and the sound lengths. False, and why, when a course cannot be read.
    static bool Register(Engine::World& world, const std::filesystem::path& content,
                         std::string& error, const CourseScene::Options& look = {});
    // The connection manager's single-play start of a challenge card's row; false when
    // the scenes are not registered or another game runs.
    static bool StartSinglePlay(Engine::World& world, const MapUIData& row, std::string& error);
    // The tutorial, also before sign-in (with the account's offline catalog); false when
    // it cannot start.
    static bool StartTutorial(Engine::World& world, std::string& error);

    // The tutorial's script on a built course scene: bubbles, hint, fingers, touch area.
    static TutorialController* BuildTutorial(Engine::World& world, const CourseScene::Parts& parts);
    // A tutorial golfer as the connection manager spawns it.
    static Engine::GameObject* MakeTutorialGolfer(Engine::World& world);
};

}  // namespace Vantor
