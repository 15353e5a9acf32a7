#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
}

// A button that slides from `startPos` to `endPos` each time it shows, and waits at the
// start again while hidden.
class MegaDealButton : public Engine::Component {
public:
    static constexpr float SlideSeconds = 1.5f;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Vector2 startPos{}, endPos{};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
};
