#include "game/scenes/MatchCourses.h"

#include <set>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/GameSetting.h"
#include "game/net/NetworkManager.h"

namespace Vantor {

NetworkManager* MatchCourses::Prepare(Engine::World& world, const std::filesystem::path& content,
                                      const std::vector<MapUIData>& rows,
                                      const CourseScene::Options& course) {
    Engine::World::Scope scope(world);
    CourseScene::Device device = CourseScene::Prepare(world, course);
    // The template's one map record gives way to the whole table: the search
    // picks the map, and its record follows.
    device.settings->LoadMapTables(content / GameSetting::MapTablesFile);
    std::set<std::string> registered;
    for (const MapUIData& row : rows) {
        if (row.enterSceneName.empty() || row.enterTeeName.empty()) continue;
        if (!registered.insert(row.enterSceneName).second) continue;
        // A scene of its own (the challenges') keeps it.
        if (world.sceneManager().Has(row.enterSceneName)) continue;
        CourseScene::Options scene = course;
        scene.scene = row.enterSceneName;
        scene.map = row.enterTeeName;
        world.sceneManager().Register(
            scene.scene, [scene, content](Engine::World& w, Engine::Scene&) mutable {
                std::string error;
                scene.course = CourseScene::LoadCourse(content, scene.map, error);
                if (!scene.course) w.log.Error("The course of " + scene.scene + ": " + error);
                CourseScene::Build(w, scene);
            });
    }
    return device.net;
}

}  // namespace Vantor
