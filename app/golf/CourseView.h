#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class Camera;
class GameObject;
class Text;
class World;
}  // namespace Engine
class FreeCamera;

// The course in the window until the shot lands: the course of a content file
// with its first usable tee set, a ball on the tee, the main camera at the
// tee's camera point (a free camera) and a small heads-up display.
class CourseView {
public:
    struct Parts {
        Engine::GameObject* course = nullptr;
        Engine::GameObject* tee = nullptr;  // the tee set played
        Engine::GameObject* ball = nullptr;
        Engine::Camera* camera = nullptr;
        FreeCamera* freeCamera = nullptr;
        Engine::Text* title = nullptr;
        Engine::Text* distance = nullptr;
    };
    // `course` is a course file name without its ending ("PracticeRange").
    // Nothing, and why in `error`, when the course cannot be loaded.
    static std::optional<Parts> Build(Engine::World& world, const std::filesystem::path& content,
                                      const std::string& course, std::string& error);
};
