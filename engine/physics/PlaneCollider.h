#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// An endless static plane through the object's position, facing its up axis.
// It never moves with a body.
class PlaneCollider final : public Cloneable<PlaneCollider, Collider> {
public:
    Shape GetShape() const override;
};

}  // namespace Engine
