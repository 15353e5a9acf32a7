#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    // Full size in the object's local space, before its scale.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);
    Shape GetShape() const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
