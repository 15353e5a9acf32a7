#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class RectTransform;
class World;
}  // namespace Engine

// A button that slides from `startPos` to `endPos` each time it shows, and waits at the
// start again while hidden.
class MegaDealButton : public Engine::Component {
public:
    static constexpr float SlideSeconds = 1.5f;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Vector2 startPos{}, endPos{};

    // The mega deal's tab under `parent`, sliding from `start` to `end` (from the parent's
    // centre) and calling `onClick`; hidden until shown. Gives the tab's object.
    static Engine::GameObject* Build(Engine::World& world, Engine::GameObject* parent,
                                     Engine::Vector2 start, Engine::Vector2 end,
                                     std::function<void()> onClick);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
};
