#pragma once
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsBody;
class PhysicsWorld;
class Collider;

// A simulated body. A dynamic body drives its object's transform; a
// kinematic one follows it. Its shape is the first collider on the same
// object (none: a point mass that touches nothing). Moving a dynamic body's
// transform from code places the body there before the next step.
class Rigidbody final : public Cloneable<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    // Slowing per second: each step scales the velocity by 1 - drag x step.
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    // Radians per second; faster spin is cut back after each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // The body's own pose (its transform's, out of the world).
    Vector3 position() const;
    Quaternion rotation() const;

    // Setting a velocity or adding a force wakes the body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Stops the body and lets it rest until something touches or moves it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    // Kept while out of the world and handed to the body when it enters.
    Vector3 velocity_;
    Vector3 angularVelocity_;

    PhysicsWorld* physics_ = nullptr;
    PhysicsBody* body_ = nullptr;
    bool wantsWorld_ = false;
};

}  // namespace Engine
