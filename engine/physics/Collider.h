#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes of a scene object. A collider on an object
// with a Rigidbody moves with the body (the first collider that can; the
// others follow the object's transform); any other collider is static and
// follows its transform when code moves it. The object's `layer` (0..31) and
// `tag` are what contacts and queries report.
//
// Contact and trigger callbacks (OnCollisionEnter/Exit, OnTriggerEnter/Exit)
// go to every component of both objects after the physics step in which the
// contact began or ended, as long as the object is active. A collider that
// leaves the world (disabled, deactivated, destroyed) ends its contacts
// without callbacks.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    // Surface response; the two sides of a contact multiply.
    float friction() const { return friction_; }
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);

    // The world-space box around the shape; empty while out of the world.
    Bounds bounds() const;
    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // What PhysicsWorld builds the shape from.
    struct Shape {
        enum class Kind { Box, Sphere, Plane, Mesh } kind = Kind::Box;
        Vector3 halfExtents{0.5f, 0.5f, 0.5f};
        float radius = 0.5f;
        const std::vector<Vector3>* vertices = nullptr;
        const std::vector<int>* triangles = nullptr;
    };
    virtual Shape GetShape() const = 0;

protected:
    // Rebuilds the shape after a size change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;

    // Set while the collider is in a physics world.
    PhysicsWorld* physics_ = nullptr;
    void* entry_ = nullptr;  // PhysicsWorld's record of the shape
    uint32_t physicsId_ = 0;
    bool wantsWorld_ = false;
};

}  // namespace Engine
