/*
 * Checks a triangle list in full before replacing the old mesh, then lends the stored vectors to
 * PhysicsWorld.
 */
#include "engine/physics/MeshCollider.h"

namespace Engine {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
    return true;
}

// The pointers are borrowed: PhysicsWorld copies both lists while building, so a later SetMesh
// leaves its copy intact.
Collider::Shape MeshCollider::GetShape() const {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}

}  // namespace Engine
