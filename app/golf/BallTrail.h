#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class LineRenderer;
}

// Records the flight of its object into the LineRenderer on it: a point every
// `spacing` yards while it moves, up to `maxPoints`; a point older than
// `fadeSeconds` goes, so the trail follows the ball as a fading tail and is
// gone a moment after it lands.
class BallTrail : public Engine::Cloneable<BallTrail> {
public:
    float spacing = 0.5f;
    int maxPoints = 2000;
    float fadeSeconds = 1.5f;

    // Starts a new trail from where the object is now.
    void Restart();
    void Awake() override;
    void FixedUpdate() override;

private:
    void Append(Engine::Vector3 p, double time);

    Engine::Ref<Engine::LineRenderer> line;
    Engine::Vector3 last;
    bool started = false;
    std::deque<double> times;  // of the line's points, oldest first
};
