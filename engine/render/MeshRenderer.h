#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

// Draws a mesh at its object's pose with a material while enabled and active.
// Data only: the window's renderer reads it each frame.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castShadows = true;
};

}  // namespace Engine
