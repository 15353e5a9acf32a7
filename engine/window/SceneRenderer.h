#pragma once
#include <array>
#include <cstdint>
#include <functional>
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
// translucent ones and the line renderers as ribbons facing the camera. On a
// software rasteriser a large output gets the scene drawn at half its width
// and height and stretched over it smoothly, the UI then drawn over it sharp:
// there every pixel shaded costs, and a stretch on the CPU into the target's
// picture costs less than one shaded pass. The GL context must be current for
// every call.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(World& world, const Camera* camera, const SceneStyle& style, int width, int height);
    // Gathers what the next Draw of the same World, camera and output draws
    // and sends the sun's shadow map on, so that the rasteriser makes it
    // while the caller does other work (the frame's first shadowed draw
    // would otherwise wait for it); the World must not change before that
    // Draw. Draw gathers for itself when not prepared.
    void Prepare(World& world, const Camera* camera, const SceneStyle& style, int width,
                 int height);
    // Has the driver make its code for each program and state a frame of a
    // `width` x `height` output on the bound target draws with, by drawing
    // each into a pixel of the target the frame would use: a driver that
    // makes that code per context on first use (the software rasteriser)
    // then spends none of the first frame on it. The most likely first;
    // stops once `enough` says so. Leaves nothing drawn that a frame keeps.
    void Warm(int width, int height, const std::function<bool()>& enough);

    // The scene is drawn at 1 / scaleDown of the output's width and height
    // (1: the output itself; 2: half, when the target's picture is a
    // single-sampled texture); 0: half on a software rasteriser when the
    // output is larger than it can shade in a frame, otherwise whole.
    int scaleDown = 0;
    // The size the last frame's scene was drawn at.
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }

    // Objects drawn in the last frame by material name (lines: "line"), for
    // tests and tools.
    const std::map<std::string, int>& drawn() const { return drawn_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh;
    struct Frame;
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    // What the frame draws and the shadow map of it, on the bound target.
    void Gather(World& world, const Camera* camera, const SceneStyle& style);
    void DrawScene(World& world, const Camera* camera, const SceneStyle& style, int width,
                   int height);
    // The shadow map's storage made `size` texels square (when it is not yet).
    void ShadowMapSize(int size);
    // The smaller picture of the scene, made or resized; false when GL refuses.
    bool SmallTarget(int width, int height);
    // How many times smaller (1 or 2) the scene of a `width` x `height`
    // output on the bound target is drawn; with 2, `picture` is the target's
    // colour texture.
    int ScaleDown(int width, int height, unsigned& picture) const;
    // The lit program of a material pattern, with or without the shadow map
    // (the variant's shadow bit; its fog bit is a uniform of the program), and
    // its uniforms, built when first drawn.
    struct LitProgram {
        unsigned id = 0;
        int model = -1, viewProjection = -1, lightProjection = -1, baseColor = -1,
            secondColor = -1, alpha = -1, patternScale = -1, textureOffset = -1, unlit = -1, time = -1,
            sunDirection = -1, sunColor = -1, ambient = -1, fogColor = -1,
            fog = -1, fogged = -1;
    };
    static constexpr int kPatterns = 4;
    static constexpr int kShadowed = 1, kFogged = 2, kLitPrograms = kPatterns * 2;
    static int LitKey(int pattern, int variant) { return pattern + kPatterns * (variant & kShadowed); }
    const LitProgram& Lit(int pattern, int variant);

    std::array<LitProgram, kLitPrograms> lit_;
    unsigned shadowProgram_ = 0, skyProgram_ = 0, discProgram_ = 0, hazeProgram_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowMap_ = 0, clouds_ = 0;
    int shadowSize_ = 0;
    unsigned emptyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    unsigned smallFramebuffer_ = 0, smallColor_ = 0, smallDepth_ = 0;
    int smallWidth_ = 0, smallHeight_ = 0;
    std::vector<uint32_t> small_, large_;  // the scene read back, then stretched
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool software_ = false;
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::unique_ptr<Frame> frame_;
    std::map<std::string, int> drawn_;
    int drawCalls_ = 0;
};

}  // namespace Engine
