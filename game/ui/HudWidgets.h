#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The plain widgets the in-match screens lay out on the 1080x1920 reference.
class HudWidgets {
public:
    // A UI object at `position` from its anchor (min = max), centred pivot, `size`.
    static Engine::GameObject* Node(Engine::World& world, Engine::GameObject* parent,
                                    const std::string& name, Engine::Vector2 anchor,
                                    Engine::Vector2 position, Engine::Vector2 size);
    // A picture that lets touches through.
    static Engine::Image* Picture(Engine::World& world, Engine::GameObject* parent,
                                  const std::string& name, const std::string& sprite,
                                  Engine::Vector2 position, Engine::Vector2 size,
                                  Engine::Color color = Engine::Color::white(),
                                  Engine::Vector2 anchor = {0.5f, 0.5f});
    // A centred label in the dark text colour unless given.
    static Engine::Text* Label(Engine::World& world, Engine::GameObject* parent,
                               const std::string& name, Engine::Vector2 position,
                               Engine::Vector2 size, int fontSize,
                               Engine::Color color = {0.118f, 0.165f, 0.22f, 1},
                               bool bold = false);
    // A picture button calling `onClick`.
    static Engine::Image* Button(Engine::World& world, Engine::GameObject* parent,
                                 const std::string& name, const std::string& sprite,
                                 Engine::Vector2 position, Engine::Vector2 size,
                                 std::function<void()> onClick,
                                 Engine::Vector2 anchor = {0.5f, 0.5f});
    // The colour of an item grade of the catalog ("t1" to "t5"); white for any other.
    static Engine::Color GradeColor(const std::string& grade);
};

}  // namespace Vantor::UI
