#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    // Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float value);
    Shape GetShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
