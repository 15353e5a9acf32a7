#pragma once
#include <string>

#include "engine/core/Math.h"

class ContextGroup;

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor {

// The plain widgets the scenes lay out on the 1080x1920 reference.
class SceneWidgets {
public:
    // Anchors, a centred pivot, size and position of a UI object.
    static Engine::RectTransform* Place(Engine::GameObject* g, Engine::Vector2 anchorMin,
                                        Engine::Vector2 anchorMax, Engine::Vector2 position,
                                        Engine::Vector2 size);
    // An image that lets touches through.
    static Engine::Image* Panel(Engine::World& world, Engine::GameObject* parent,
                                const std::string& name, const std::string& sprite,
                                Engine::Color color);
    // White centred text filling its parent.
    static Engine::Text* Label(Engine::World& world, Engine::GameObject* parent,
                               const std::string& name, const std::string& text, int size);
    // A screen canvas scaled between the reference's width and height.
    static Engine::GameObject* Canvas(Engine::World& world, const std::string& name, int order);
    // The scene's label group (tagged "ContextGroup"), holding every keyed label built so
    // far: a change of language relabels them together.
    static ContextGroup* LabelGroup(Engine::World& world, bool isMain);
};

}  // namespace Vantor
