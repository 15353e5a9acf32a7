#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Lets the pointers hit the elements of the canvas it sits on.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
public:
    // Appends every drawn raycast target of this canvas under the point, topmost
    // first. Nothing when the canvas is disabled or the raycaster is off.
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) {
        Raycast(e.position, results);
    }

    // Puts hits in stacking order: higher sort order, then the later canvas, then
    // the later element in the hierarchy comes first.
    static void SortTopmostFirst(std::vector<RaycastResult>& results);
};

}  // namespace Engine
