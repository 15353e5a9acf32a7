#pragma once
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace Engine {

// The simulated side of a Rigidbody while it is in a physics world; made and
// owned by PhysicsWorld.
class PhysicsBody {
public:
    virtual ~PhysicsBody() = default;
    virtual Vector3 Velocity() const = 0;
    virtual void SetVelocity(Vector3 v) = 0;
    virtual Vector3 AngularVelocity() const = 0;
    virtual void SetAngularVelocity(Vector3 w) = 0;
    virtual Vector3 Position() const = 0;
    virtual Quaternion Rotation() const = 0;
    virtual void AddForce(Vector3 f, ForceMode mode) = 0;
    virtual void AddTorque(Vector3 t, ForceMode mode) = 0;
    virtual void Sleep() = 0;
    virtual void WakeUp() = 0;
    virtual bool IsSleeping() const = 0;
    // Mass, gravity, drag, detection mode or kinematic flag changed.
    virtual void SettingsChanged() = 0;
};

}  // namespace Engine
