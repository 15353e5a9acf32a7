#pragma once

namespace Engine {

// How Rigidbody::AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // continuous, for the coming physics step, divided by the mass
    Acceleration,    // continuous, for the coming step, mass ignored
    Impulse,         // at once, divided by the mass
    VelocityChange,  // at once, mass ignored
};

// Discrete bodies may pass through thin colliders at speed; continuous ones
// are swept along their motion.
enum class CollisionDetectionMode { Discrete, Continuous };

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

}  // namespace Engine
