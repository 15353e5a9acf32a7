/*
 * Stores a box's size without signs and gives PhysicsWorld half of it: size (2, -4, 6) becomes
 * half extents (1, 2, 3).
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace Engine {

void BoxCollider::SetSize(Vector3 value) {
    size_ = {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
    ShapeChanged();
}

Collider::Shape BoxCollider::GetShape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

}  // namespace Engine
