#pragma once
#include "engine/window/DrawList.h"
#include "engine/window/SceneStyle.h"

namespace Engine {

class Camera;
class World;

// Turns the 3D scene of a World into a flat list of things to draw as seen from
// a camera, in painter's order: sky, ground pieces (lowest first, far before
// near at equal height, their sides before their tops), what lies on the
// ground (outlines, shadows, the aim arrow), then the objects above it from
// far to near. Without the style's solids only marker numbers and the aim
// arrow, to go over the 3D scene. Needs no window: tests read the list.
class SceneExtractor {
public:
    explicit SceneExtractor(SceneStyle style) : style_(std::move(style)) {}
    const SceneStyle& style() const { return style_; }
    SceneStyle& style() { return style_; }

    // The camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* MainCamera(World& world);

    // Appends the scene as `camera` sees it on a screen of the list's size; only
    // the sky when there is no camera.
    void Extract(World& world, const Camera* camera, DrawList& out) const;

private:
    SceneStyle style_;
};

}  // namespace Engine
