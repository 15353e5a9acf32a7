#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;

class Collider;
class Rigidbody;
class GameObject;

// The rigid-body world of one device, over Bullet. It runs one simulation
// step in each of the World's physics steps (after the components'
// FixedUpdate), then writes dynamic bodies back to their transforms and
// delivers the contact and trigger callbacks of that step.
//
// Contacts are derived step to step from the touching pairs: a pair that
// touches now and did not in the previous step begins; one that touched and
// no longer does ends. A pair touches while the two shapes are within a
// centimetre of each other. Contacts between two static or two kinematic
// shapes, or a kinematic body and a static solid, are not tracked.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int Order() const override { return -100; }
    void FixedStep(float step) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // The nearest collider on the ray within `maxDistance`, among the layers
    // of `layerMask` (bit n for layer n).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    // Colliders that touch or overlap the box.
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      int layerMask, QueryTriggerInteraction triggers);
    // Pushes transforms that code has moved to the simulation (queries and
    // every step do this first).
    void SyncTransforms();

    // Shapes and bodies in the simulation.
    size_t ColliderCount() const;
    size_t BodyCount() const;

    // Called by Collider and Rigidbody when they enter, leave or change.
    void Refresh(GameObject& object);
    void ShapeChanged(Collider& collider);
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);
    Bounds BoundsOf(const Collider& collider) const;
    Rigidbody* BodyOf(const Collider& collider) const;

private:
    struct Impl;
    World& world_;
    Vector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
