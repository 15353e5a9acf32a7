#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace Engine {
class GameObject;
class Image;
class World;
}  // namespace Engine

// The pieces the main scene's screens are built from in code: a placed box, a label and a
// picture, none of which catch taps unless made to.
class ScreenLayout {
public:
    static Engine::GameObject* Box(Engine::World& world, Engine::GameObject* parent,
                                   const char* name, Engine::Vector2 at, Engine::Vector2 size);
    static Engine::Text* Label(Engine::World& world, Engine::GameObject* parent, const char* name,
                               Engine::Vector2 at, Engine::Vector2 size, int fontSize,
                               Engine::TextAnchor anchor, Engine::Color color);
    static Engine::Image* Picture(Engine::World& world, Engine::GameObject* parent,
                                  const char* name, Engine::Vector2 at, Engine::Vector2 size,
                                  const char* sprite);
};
