#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <functional>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void GraphicRaycaster::SortTopmostFirst(std::vector<RaycastResult>& r) {
    std::stable_sort(r.begin(), r.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        return a.depth > b.depth;
    });
}

void GraphicRaycaster::Raycast(Vector2 p, std::vector<RaycastResult>& results) {
    if (!isActiveAndEnabled()) return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsDrawn()) return;
    Canvas::UpdateCanvasesOnce(world());

    size_t first = results.size();
    int depth = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        if (auto* c = g.GetComponent<Canvas>(); c && c != canvas) {
            // A nested canvas that is switched off hides its whole subtree; one
            // with a raycaster of its own answers for itself.
            if (!c->enabled()) return;
            if (g.GetComponent<GraphicRaycaster>()) return;
        }
        ++depth;
        for (const auto& component : g.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->raycastTarget || !graphic->enabled()) continue;
            RectTransform* rt = graphic->rectTransform();
            if (!rt || !rt->ContainsScreenPoint(p)) continue;
            if (!CanvasGroup::BlocksRaycastsFor(g)) continue;
            RaycastResult hit;
            hit.gameObject = &g;
            hit.graphic = graphic;
            hit.tag = g.tag;
            hit.sortingOrder = graphic->canvas() ? graphic->canvas()->EffectiveSortingOrder() : 0;
            hit.depth = depth;
            hit.screenPosition = p;
            results.push_back(hit);
            break;  // one hit per object
        }
        for (auto& child : g.children()) walk(*child);
    };
    walk(gameObject());
    std::vector<RaycastResult> mine(results.begin() + static_cast<long>(first), results.end());
    SortTopmostFirst(mine);
    std::copy(mine.begin(), mine.end(), results.begin() + static_cast<long>(first));
}

}  // namespace Engine
