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
class PracticeShot;

// The course in the window: the course of a content file with its first
// usable tee set, the golfer's ball on the tee, the main camera with the shot
// camera at the tee's camera point, the swing controller screen and a small
// heads-up display, played as one practice drive after another.
class CourseView {
public:
    struct Parts {
        Engine::GameObject* course = nullptr;
        Engine::GameObject* tee = nullptr;  // the tee set played
        Engine::Camera* camera = nullptr;
        PracticeShot* shot = nullptr;  // holds the current ball
        Engine::Text* title = nullptr;
        Engine::Text* distance = nullptr;
    };
    // `course` is a course file name without its ending ("PracticeRange").
    // Nothing, and why in `error`, when the course cannot be loaded.
    static std::optional<Parts> Build(Engine::World& world, const std::filesystem::path& content,
                                      const std::string& course, std::string& error);
};
