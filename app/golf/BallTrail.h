#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class LineRenderer;
}

// Records the flight of its object into the LineRenderer on it: a point every
// `spacing` yards while it moves, up to `maxPoints`.
class BallTrail : public Engine::Cloneable<BallTrail> {
public:
    float spacing = 0.5f;
    int maxPoints = 2000;

    // Starts a new trail from where the object is now.
    void Restart();
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::LineRenderer> line;
    Engine::Vector3 last;
    bool started = false;
};
