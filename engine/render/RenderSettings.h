#pragma once
#include "engine/render/Material.h"
#include "engine/scene/World.h"

namespace Engine {

// The scene-wide render settings of one World, such as the sky's material.
struct RenderSettings {
    Material skybox{"Skybox"};
    // Towards the one sun (world space); the game turns it with its course.
    Vector3 sunDirection{-0.45f, 0.8f, -0.35f};

    static RenderSettings& Of(World& world) { return world.Statics<RenderSettings>(); }
};

}  // namespace Engine
