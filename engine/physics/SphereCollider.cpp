/*
 * Stores a sphere's radius as a magnitude, so -2 becomes 2, and signals each assignment through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace Engine {

void SphereCollider::SetRadius(float value) {
    radius_ = std::fabs(value);
    ShapeChanged();
}

Collider::Shape SphereCollider::GetShape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace Engine
