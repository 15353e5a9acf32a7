#pragma once
#include "engine/core/Math.h"

namespace Vantor {

// A shot's ball, one physics step at a time: what the ball adds to its body in the air
// and on the ground, and the body's own step the physics world takes after it. The ball
// applies the first to its body; a look-ahead that flies a shot without a body takes
// both, so the two cannot drift apart.
class BallFlight {
public:
    // A ball that moves less than this in a step, or slower than this, has come to rest.
    static constexpr float kStopMoveDistance = 0.03f;
    static constexpr float kStopSqrSpeed = 0.02f;

    // The course's right-hand side for a launch: courses run along +z or along +x.
    static Engine::Vector3 RightHandSide(Engine::Vector3 launchVelocity);

    // What the ball adds in the air in a step, before the physics world's own.
    struct AirStep {
        Engine::Vector3 drag;  // against the flight; none at rest
        // The wind's push (sideways and head or tail), with the flight's direction in it
        // on purpose; only with wind and while the ball moves.
        Engine::Vector3 wind;
        bool windPushes = false;
        Engine::Vector3 velocity;  // after the curve's push to the right-hand side
    };
    // `addForce`: the shot record's sideways wind x, curve y and head or tail wind z.
    static AirStep InAir(Engine::Vector3 velocity, Engine::Vector3 addForce,
                         Engine::Vector3 rightHandSide);

    // The change of velocity the surface's friction makes at this speed (rolling, or
    // entering a surface), with the ball's backspin in percent.
    static Engine::Vector3 Friction(Engine::Vector3 velocity, float frictionFactor, float backspin);

    // The ball's step in the air and then the body's: the velocity after one physics step
    // of a ball flown without a body.
    static Engine::Vector3 StepInAir(Engine::Vector3 velocity, Engine::Vector3 addForce,
                                     Engine::Vector3 rightHandSide, float dt);
    // What the body's linear drag leaves of its velocity over `dt`.
    static float BodyDamping(float dt);

private:
    // The body's own step in the air, as the physics world takes it: its linear drag,
    // then gravity and `force` over `dt`.
    static Engine::Vector3 BodyStep(Engine::Vector3 velocity, Engine::Vector3 force, float dt);
};

}  // namespace Vantor
