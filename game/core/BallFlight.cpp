/*
 * Works out how a golf ball's velocity changes in one physics step, purely from its arguments and
 * fixed physics values. InAir gives the ball's own share, BodyStep the integration after it, and
 * StepInAir chains them, so feeding each result back in traces a flight. Drag and wind are forces
 * that BodyStep divides by the body mass; the curve changes the velocity directly.
 */
#include "game/core/BallFlight.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"

namespace Vantor {

using Engine::Vector3;

Vector3 BallFlight::RightHandSide(Vector3 launch) {
    // A launch of {2, 8, 30} gives +x, and {30, 8, 2} falls through to -z.
    if (launch.z > launch.x) return {1, 0, 0};
    if (launch.x < 0) return {0, 0, 1};
    return {0, 0, -1};
}

BallFlight::AirStep BallFlight::InAir(Vector3 v, Vector3 addForce, Vector3 right) {
    AirStep step;
    const float speed = v.Magnitude();
    if (speed > 0) {
        const Vector3 n = v / speed;
        step.drag = n * -(speed * speed * GolfBall::airResitValue);
        const float sideways = addForce.x;
        const float headOrTail = addForce.z;
        if (sideways != 0 || headOrTail != 0) {
            step.windPushes = true;
            step.wind = right.z != 0 ? Vector3{n.x + headOrTail, n.y, n.z - sideways}
                                     : Vector3{n.x + sideways, n.y, n.z + headOrTail};
        }
    }
    step.velocity = addForce.y != 0 ? v + right * addForce.y : v;
    return step;
}

Vector3 BallFlight::Friction(Vector3 v, float frictionFactor, float backspin) {
    const float speed = v.Magnitude();
    if (speed <= 0) return {};
    const Vector3 f = v / speed * -(GolfBall::mass * speed * frictionFactor);
    // Backspin scales the braking: 50 percent makes it 1.5 times as strong.
    return f + f * backspin * 0.01f;
}

Vector3 BallFlight::BodyStep(Vector3 v, Vector3 force, float dt) {
    return v * BodyDamping(dt) +
           (Engine::Physics::gravity() + force / GolfBallTemplate::BodyMass) * dt;
}

Vector3 BallFlight::StepInAir(Vector3 v, Vector3 addForce, Vector3 right, float dt) {
    const AirStep air = InAir(v, addForce, right);
    return BodyStep(air.velocity, air.windPushes ? air.drag + air.wind : air.drag, dt);
}

float BallFlight::BodyDamping(float dt) {
    // The floor at zero keeps a long step from reversing the velocity.
    return std::max(0.f, 1.f - GolfBallTemplate::BodyDrag * dt);
}

}  // namespace Vantor
