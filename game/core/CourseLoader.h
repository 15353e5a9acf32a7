#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/core/CourseData.h"

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

// Reads course files (content/courses/*.course.json, format in the folder's
// README) and builds their scenes: ground pieces on the surface layers,
// water and out-of-bounds triggers, tee sets with respawn point, golf-tee
// position, camera point, target marker and marker row, the golf-tee model
// templates and the tee manager, and the challenge props a course places
// (river rafts, the balloon target on its paths, the goal area).
class CourseLoader {
public:
    // The course of a file; nothing (and why, naming the file and the member)
    // when it is damaged or incomplete.
    static std::optional<CourseData> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<CourseData> Parse(std::string_view text, std::string& error);
    // Creates the course's objects in the active scene; returns its root.
    static Engine::GameObject* Build(Engine::World& world, const CourseData& course);
    // Registers every course of `contentDir`/courses as a scene named by its
    // file; refused files are logged and left out. Returns how many were registered.
    static int RegisterAll(Engine::World& world, const std::filesystem::path& contentDir);
    // The same with the World's content root.
    static int RegisterAll(Engine::World& world);
};
