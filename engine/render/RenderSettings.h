#pragma once
#include "engine/render/Material.h"
#include "engine/scene/World.h"

namespace Engine {

// The scene-wide render settings of one World, such as the sky's material.
struct RenderSettings {
    Material skybox{"Skybox"};

    static RenderSettings& Of(World& world) { return world.Statics<RenderSettings>(); }
};

}  // namespace Engine
