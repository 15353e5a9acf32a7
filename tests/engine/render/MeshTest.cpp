#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

// The window skips faces turned away from the camera, so every shape must wind
// all its triangles the same way about their outward normals: a triangle
// wound the other way vanishes when seen from outside.
TEST(Mesh, EveryShapeWindsItsTrianglesAlikeAboutTheirOutwardNormals) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const Case cases[] = {
        {"box", Mesh::Box({1, 2, 3})},
        {"sphere", Mesh::Sphere(1, 6, 8)},
        {"cylinder", Mesh::Cylinder(1, 0.5f, 2, 8)},
        {"cone", Mesh::Cylinder(1, 0, 2, 8)},
        {"ring", Mesh::Ring(0.5f, 1, 8)},
        {"disc", Mesh::Ring(0, 1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int checked = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                          d = m.positions[m.indices[i + 2]];
            const Vector3 turn = Vector3::Cross(b - a, d - a);
            if (turn.SqrMagnitude() < 1e-10f) continue;  // a sliver at a pole
            const Vector3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] +
                              m.normals[m.indices[i + 2]];
            EXPECT_LT(Vector3::Dot(turn, n), 0) << "triangle " << i / 3;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

}  // namespace
