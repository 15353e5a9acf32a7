/*
 * Describes the collider by its kind alone; other shape fields keep their defaults.
 */
#include "engine/physics/PlaneCollider.h"

namespace Engine {

Collider::Shape PlaneCollider::GetShape() const {
    Shape s;
    s.kind = Shape::Kind::Plane;
    return s;
}

}  // namespace Engine
