#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class Graphic;

// Lets the pointers hit the elements of the canvas it sits on.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
public:
    // Appends every drawn raycast target of this canvas under the point, topmost
    // first, but none that a scroll rect's view cuts away there. Nothing when
    // the canvas is disabled or the raycaster is off.
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) {
        Raycast(e.position, results);
    }

    // Puts hits in stacking order: higher sort order, then the later canvas, then
    // the later element in the hierarchy comes first.
    static void SortTopmostFirst(std::vector<RaycastResult>& results);

private:
    // The objects of this canvas that carry graphics, in hierarchy order, with
    // their stacking depth and graphics in component order. Kept while the
    // World's structure and the nested canvases' switches stay as they were;
    // a copy starts empty.
    struct Target {
        GameObject* object;
        int depth;
        std::vector<Graphic*> graphics;
    };
    struct Kept {
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        uint64_t structure = 0;
        Canvas* canvas = nullptr;
        std::vector<std::pair<Canvas*, bool>> nested;  // each with its switch when listed
        std::vector<Target> targets;
    };
    const std::vector<Target>& Targets(Canvas& canvas);
    Kept kept_;
};

}  // namespace Engine
