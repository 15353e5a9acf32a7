/*
 * Builds mesh data on the CPU: Append merges one mesh into another, and the other functions
 * generate box, sphere, cylinder and ring shapes. Positions, normals and colours run in parallel,
 * one entry per vertex, and triangles refer to them by index. In the shapes, with positive sizes,
 * the cross product of p1 - p0 and p2 - p0 of a triangle points against its outward normal; a new
 * shape has to keep this order to suit the window's face culling.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace Engine {

void Mesh::Append(const Mesh& other, Vector3 offset, Quaternion rotation, Color color) {
    // Read before anything is added, since the appended indices count from the old vertex count.
    // The other mesh must not be this one, because the loop would chase its own growing size.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(rotation * other.positions[i] + offset);
        normals.push_back(i < other.normals.size() ? rotation * other.normals[i] : Vector3::up());
        Color c = i < other.colors.size() ? other.colors[i] : Color::white();
        colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    }
    for (uint32_t index : other.indices) indices.push_back(base + index);
    ++version;
}

Mesh Mesh::Box(Vector3 size, Color color) {
    Mesh m;
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Four corners of its own per face, 24 in all, give each face a flat normal. For size (2, 4,
    // 6) the half size is (1, 2, 3), and the first corner of the +x face is (1, -1, -1) scaled to
    // (1, -2, -3).
    for (const auto& f : faces) {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vector3 n = f[0], a = f[1], b = f[2];
        for (int k = 0; k < 4; ++k) {
            float sa = (k == 1 || k == 2) ? 1.f : -1.f, sb = k >= 2 ? 1.f : -1.f;
            Vector3 p = n + a * sa + b * sb;
            m.positions.push_back(Vector3::Scale(p, h));
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

Mesh Mesh::Sphere(float radius, int rings, int segments, Color color) {
    Mesh m;
    // Rings and segments must be at least 1, as both are divisors. The last column repeats the
    // first one's positions, so the index loop needs no wrap-around: 8 rings by 12 segments give 9
    // * 13 = 117 vertices.
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings * Mathf::PI;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments * 2 * Mathf::PI;
            Vector3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
    }
    const uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

Mesh Mesh::Cylinder(float radius, float topRadius, float height, int segments, Color color) {
    Mesh m;
    // The normal's y for a horizontal part of length 1: radius 2, top radius 0 and height 4 give
    // 0.5, at right angles to the side. The lower bound avoids a division by zero.
    const float slope = (radius - topRadius) / std::max(height, 1e-6f);
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments * 2 * Mathf::PI;
        float c = std::cos(u), sn = std::sin(u);
        Vector3 n = Vector3{c, slope, sn}.Normalized();
        m.positions.push_back({c * radius, 0, sn * radius});
        m.positions.push_back({c * topRadius, height, sn * topRadius});
        m.normals.insert(m.normals.end(), {n, n});
        m.colors.insert(m.colors.end(), {color, color});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 2, a + 3, a + 1});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? height : 0, r = cap ? topRadius : radius;
        if (r <= 0) continue;
        Vector3 n{0, cap ? 1.f : -1.f, 0};
        uint32_t center = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.colors.push_back(color);
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments * 2 * Mathf::PI;
            m.positions.push_back({std::cos(u) * r, y, std::sin(u) * r});
            m.normals.push_back(n);
            m.colors.push_back(color);
            // Rim vertex s sits at center + 1 + s, so center + s is the previous one. The bottom
            // cap swaps the two because its normal points down.
            if (s > 0 && cap)
                m.indices.insert(m.indices.end(), {center, center + s, center + s + 1});
            else if (s > 0)
                m.indices.insert(m.indices.end(), {center, center + s + 1, center + s});
        }
    }
    return m;
}

Mesh Mesh::Ring(float inner, float outer, int segments, Color color) {
    Mesh m;
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments * 2 * Mathf::PI;
        float c = std::cos(u), sn = std::sin(u);
        m.positions.push_back({c * inner, 0, sn * inner});
        m.positions.push_back({c * outer, 0, sn * outer});
        m.normals.insert(m.normals.end(), {Vector3::up(), Vector3::up()});
        m.colors.insert(m.colors.end(), {color, color});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return m;
}

}  // namespace Engine
