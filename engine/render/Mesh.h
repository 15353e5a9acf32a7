#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Triangles in an object's own space with a normal and a colour per vertex
// (multiplied with the material's). Shared between objects and drawn by the
// window; a changed mesh bumps `version` so its copy on the GPU is renewed.
// The shapes below wind every triangle alike about its outward normal, so the
// window skips the faces turned away from the camera.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    uint64_t version = 0;

    // Appends another mesh moved by `offset`, turned by `rotation`, tinted `color`.
    void Append(const Mesh& other, Vector3 offset = {}, Quaternion rotation = Quaternion::identity(),
                Color color = Color::white());

    // Shapes centred on the origin.
    static Mesh Box(Vector3 size, Color color = Color::white());
    static Mesh Sphere(float radius, int rings = 8, int segments = 12,
                       Color color = Color::white());
    // Upright along y, from y 0 to `height`; `topRadius` 0 makes a cone.
    static Mesh Cylinder(float radius, float topRadius, float height, int segments = 10,
                         Color color = Color::white());
    // A flat ring on the xz plane (inner 0: a disc), facing up.
    static Mesh Ring(float inner, float outer, int segments = 32, Color color = Color::white());

    static std::shared_ptr<const Mesh> Share(Mesh mesh) {
        return std::make_shared<const Mesh>(std::move(mesh));
    }
};

}  // namespace Engine
