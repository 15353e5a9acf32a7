#pragma once
#include <filesystem>
#include <vector>

#include "game/core/MapUIData.h"
#include "game/scenes/CourseScene.h"

namespace Engine {
class World;
}

namespace Vantor {

class NetworkManager;

// The course scenes the home screen's map rows lead to: one for each row's scene
// name, every one made from one template with the row's course file, read when
// the scene loads; and the device that plays their games (the connection
// manager with its templates, the settings with the map table's records).
class MatchCourses {
public:
    static NetworkManager* Prepare(Engine::World& world, const std::filesystem::path& content,
                                   const std::vector<MapUIData>& rows,
                                   const CourseScene::Options& course);
};

}  // namespace Vantor
