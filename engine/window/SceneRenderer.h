#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/SceneStyle.h"

namespace Engine {

class Camera;
class World;
struct Mesh;

// Draws a World's meshes in 3D with OpenGL into the bound frame buffer: a sky
// turned by the render settings' sky rotation, every enabled MeshRenderer lit
// by one sun with a shadow map and fogged towards the horizon, then the
// translucent ones and the line renderers as ribbons facing the camera. The
// GL context must be current for every call.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(World& world, const Camera* camera, const SceneStyle& style, int width, int height);

    // Objects drawn in the last frame by material name (lines: "line"), for
    // tests and tools.
    const std::map<std::string, int>& drawn() const { return drawn_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh;
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    // The lit program of a material pattern, with or without the shadow map
    // and the fog (the variant's bits), and its uniforms, built when first drawn.
    struct LitProgram {
        unsigned id = 0;
        int model = -1, viewProjection = -1, lightProjection = -1, baseColor = -1,
            secondColor = -1, alpha = -1, patternScale = -1, textureOffset = -1, unlit = -1, time = -1,
            sunDirection = -1, sunColor = -1, ambient = -1, fogColor = -1,
            fog = -1;
    };
    static constexpr int kPatterns = 4;
    static constexpr int kShadowed = 1, kFogged = 2, kVariants = 4;
    const LitProgram& Lit(int pattern, int variant);

    std::array<LitProgram, kPatterns * kVariants> lit_;
    unsigned shadowProgram_ = 0, skyProgram_ = 0, discProgram_ = 0, hazeProgram_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowMap_ = 0, clouds_ = 0;
    unsigned emptyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::string, int> drawn_;
    int drawCalls_ = 0;
};

}  // namespace Engine
