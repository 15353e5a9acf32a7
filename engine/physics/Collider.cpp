/*
 * Passes a collider's settings and enabled state on to PhysicsWorld, which owns the simulated
 * shape. Setters store the value before they call ShapeChanged, because the rebuild reads it back
 * through the getters. Outside a world physics_ is null, so a change is just stored until the
 * collider enters one.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine {

// A copy starts outside every physics world.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

// Forget drops the raw pointers PhysicsWorld holds to this collider, which would otherwise dangle.
Collider::~Collider() {
    if (physics_) physics_->Forget(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    friction_ = value < 0 ? 0 : value;
    ShapeChanged();
}

void Collider::SetBounciness(float value) {
    bounciness_ = Mathf::Clamp01(value);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics_) physics_->ShapeChanged(*this);
}

Bounds Collider::bounds() const {
    return physics_ ? physics_->BoundsOf(*this) : Bounds{};
}

Rigidbody* Collider::attachedRigidbody() const {
    return physics_ ? physics_->BodyOf(*this) : nullptr;
}

// Refresh reads wantsWorld_ to decide membership, so the flag must be set first.
void Collider::OnEnable() {
    wantsWorld_ = true;
    world().GetSystem<PhysicsWorld>().Refresh(gameObject());
}

void Collider::OnDisable() {
    wantsWorld_ = false;
    if (auto* physics = world().TryGetSystem<PhysicsWorld>()) physics->Refresh(gameObject());
}

}  // namespace Engine
