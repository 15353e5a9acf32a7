#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
namespace Vantor::UI {
class UIController;
}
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

    // The pieces of the window's look, shared with the game against the computer.
    static Engine::GameObject* MakeCanvas(Engine::World& world, const std::string& name, int order);
    static Engine::Image* MakePanel(Engine::World& world, Engine::GameObject* parent,
                                    const std::string& name, const std::string& sprite,
                                    Engine::Color color, Engine::Vector2 anchorMin,
                                    Engine::Vector2 anchorMax, Engine::Vector2 position,
                                    Engine::Vector2 size);
    static Engine::Text* MakeLabel(Engine::World& world, Engine::GameObject* parent,
                                   const std::string& name, const std::string& text, int size);
    // How long a sound plays on the window's audio device.
    static std::function<float(const std::string&)> ClipSeconds(Engine::World& world);
};
