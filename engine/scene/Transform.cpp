/*
 * Stores only the local pose and works out world values on each read by recursing up the parents,
 * so moving a parent needs no update in its children. World setters convert into the parent's
 * space and end in the local setters, which stamp the transform through Changed(). The tree itself
 * lives in GameObject, to which parent, child and sibling calls are forwarded.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void Transform::Changed() {
    changeStamp_ = ++owner_->world().transformChanges_;
}

// Moving a parent doesn't stamp its children, so the ancestors are asked too. If the caller saved
// count 7, the next change in this World gets stamp 8, and 8 > 7 reports it.
bool Transform::ChangedSince(uint64_t count) const {
    if (changeStamp_ > count) return true;
    // Up the objects: each holds its transform, one step per level.
    for (const GameObject* g = owner_->parent_; g; g = g->parent_)
        if (g->transform_.changeStamp_ > count) return true;
    return false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Unit length is kept here so that repeated Rotate calls don't let the quaternion drift.
    localRotation_ = q.Normalized();
    Changed();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return owner_->childCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->Find(path);
    return g ? &g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return owner_->GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // Far above any real sibling count, so this relies on GameObject::SetSiblingIndex accepting an
    // index past the end.
    owner_->SetSiblingIndex(1 << 30);
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 pos) {
    const Transform* p = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as (14 - 10) / 2 =
    // 2.
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotation, so it is approximate for a rotated child of an
// unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 pt) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, pt);
    const Transform* p = parent();
    return p ? p->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse: the outermost parent first, then position, rotation and scale.
Vector3 Transform::InverseTransformPoint(Vector3 pt) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(pt) : pt;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 gives 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    // Self applies the rotation but not the scale: 1 unit moves 1 world unit even at scale 2.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace Engine
