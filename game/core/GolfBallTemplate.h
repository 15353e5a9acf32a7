#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor {

// The ball object a golfer copies for each turn, as the course scenes set it
// up: tagged "Ball", a small sphere with a continuous-collision body that
// waits kinematic on the tee, its stats and the ball itself. The body's mass
// and linear drag give a full drive of the default driver about 480 yards
// of carry and roll, a perfect one at the strongest pull about 560.
class GolfBallTemplate {
public:
    static constexpr float Radius = 0.1f;
    static constexpr float BodyMass = 1.f;
    static constexpr float BodyDrag = 0.2f;

    // A switched-off template in the active scene.
    static Engine::GameObject* Build(Engine::World& world);
    // Adds the missing parts to an existing object (a ball placed directly).
    static void Setup(Engine::GameObject& ball);
};

}  // namespace Vantor
