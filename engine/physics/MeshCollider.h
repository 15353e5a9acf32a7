#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

// A triangle mesh in the object's local space: three vertex indices per
// triangle. It is static or kinematic; a dynamic body cannot carry it.
class MeshCollider final : public Cloneable<MeshCollider, Collider> {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // False (and nothing changes) when an index is out of range or the index
    // count is not a multiple of three.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    Shape GetShape() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace Engine
