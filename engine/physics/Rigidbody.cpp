/*
 * Keeps a body's settings and last assigned velocities on the component, and passes calls on to
 * body_ while there is one. Without a body, the getters answer from the stored velocities or from
 * the transform. OnEnable and OnDisable do not create or destroy anything themselves: they record
 * the wish in wantsWorld_ and ask PhysicsWorld to refresh the object.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine {

// A copy starts outside every physics world, at rest.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      detection_(other.detection_) {}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Forget(*this);
}

void Rigidbody::Changed() {
    if (body_) body_->SettingsChanged();
}

void Rigidbody::SetMass(float value) {
    // Zero and negative masses are raised to a tiny positive one, so dividing by the mass stays
    // possible.
    mass_ = std::max(value, 1e-7f);
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // A mesh can carry a kinematic body but not a dynamic one: the shape may change.
    if (physics_) physics_->Refresh(gameObject());
    // Comes after Refresh, so the new setting reaches whichever body the object has by then.
    Changed();
}

void Rigidbody::SetDrag(float value) {
    // A negative drag would push the per-step factor 1 - drag x step above 1 and speed the body
    // up.
    drag_ = std::max(value, 0.f);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.f);
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    maxAngularVelocity_ = std::max(value, 0.f);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    return body_ ? body_->Velocity() : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (body_) body_->SetVelocity(v);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? body_->AngularVelocity() : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    float m = w.Magnitude();
    // Shortens the vector but keeps its axis: with a limit of 7, (0, 14, 0) is scaled by 0.5 to
    // (0, 7, 0).
    if (m > maxAngularVelocity_ && m > 0) w = w * (maxAngularVelocity_ / m);
    angularVelocity_ = w;
    if (body_) body_->SetAngularVelocity(w);
}

Vector3 Rigidbody::position() const {
    return body_ ? body_->Position() : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? body_->Rotation() : transform().rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Unlike a velocity, a force given while there is no body is dropped, not kept for later.
    if (body_) body_->AddForce(force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (body_) body_->AddTorque(torque, mode);
}

void Rigidbody::Sleep() {
    velocity_ = {};
    angularVelocity_ = {};
    if (body_) body_->Sleep();
}

void Rigidbody::WakeUp() {
    if (body_) body_->WakeUp();
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->IsSleeping();
}

void Rigidbody::OnEnable() {
    wantsWorld_ = true;
    world().GetSystem<PhysicsWorld>().Refresh(gameObject());
}

void Rigidbody::OnDisable() {
    wantsWorld_ = false;
    // A World without a PhysicsWorld has nothing to leave, so its absence is accepted here.
    if (auto* physics = world().TryGetSystem<PhysicsWorld>()) physics->Refresh(gameObject());
}

}  // namespace Engine
