#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

// A perspective view from its object's pose. Data only: the window renders
// from it; the game reads where a world point falls on the screen.
class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    // Screen pixels of a world point (origin bottom-left, z the distance in
    // front of the camera; negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const {
        const Screen& screen = Screen::Of(this->world());
        return WorldToScreenPoint(world, static_cast<float>(screen.width),
                                  static_cast<float>(screen.height));
    }
    Vector3 WorldToScreenPoint(Vector3 world, float width, float height) const {
        Vector3 local = transform().InverseTransformDirection(world - transform().position());
        float z = local.z;
        float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        float aspect = height > 0 ? width / height : 1.f;
        if (std::fabs(z) < 1e-6f) z = 1e-6f;
        float nx = local.x / (z * halfH * aspect);
        float ny = local.y / (z * halfH);
        return {(nx * 0.5f + 0.5f) * width, (ny * 0.5f + 0.5f) * height, local.z};
    }
};

}  // namespace Engine
