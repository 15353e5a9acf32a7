/*
 * Turns a screen point into a sorted list of hit elements for one canvas. Raycast walks a kept
 * list of the objects that carry graphics, tests each against the point, the canvas groups and the
 * scroll views, and sorts what it appended. Targets rebuilds that list when the World's structure,
 * the canvas or a nested canvas's switch has changed. Switches on the graphics themselves are not
 * part of that check, so Raycast reads them at every call.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <functional>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

// Sort order outranks depth: a hit with order 5 and depth 1 comes before one with order 0 and
// depth 9. Full ties keep their incoming order.
void GraphicRaycaster::SortTopmostFirst(std::vector<RaycastResult>& r) {
    std::stable_sort(r.begin(), r.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        return a.depth > b.depth;
    });
}

const std::vector<GraphicRaycaster::Target>& GraphicRaycaster::Targets(Canvas& canvas) {
    World& w = world();
    if (kept_.valid && kept_.structure == w.structureChanges() && kept_.canvas == &canvas) {
        bool same = true;
        // The kept canvas pointers are followed only after the structure count has matched.
        for (const auto& [nested, enabled] : kept_.nested) same = same && nested->enabled() == enabled;
        if (same) return kept_.targets;
    }
    kept_.targets.clear();
    kept_.nested.clear();
    int depth = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        // The switch is recorded before either early return, so a subtree skipped now is still
        // found again once its canvas is switched on.
        if (auto* c = g.GetComponent<Canvas>(); c && c != &canvas) {
            // A nested canvas that is switched off hides its whole subtree; one
            // with a raycaster of its own answers for itself.
            kept_.nested.emplace_back(c, c->enabled());
            if (!c->enabled()) return;
            if (g.GetComponent<GraphicRaycaster>()) return;
        }
        // Counts visited objects parent first, with or without graphics: the canvas object is 1,
        // its first child 2, that child's child 3, the next sibling 4.
        ++depth;
        Target target{&g, depth, {}};
        // The object's kept answer spares the casts on objects without a graphic.
        if (g.GetComponent<Graphic>())
            for (const auto& component : g.components())
                if (auto* graphic = dynamic_cast<Graphic*>(component.get()))
                    target.graphics.push_back(graphic);
        if (!target.graphics.empty()) kept_.targets.push_back(std::move(target));
        for (auto& child : g.children()) walk(*child);
    };
    walk(gameObject());
    kept_.structure = w.structureChanges();
    kept_.canvas = &canvas;
    kept_.valid = true;
    return kept_.targets;
}

void GraphicRaycaster::Raycast(Vector2 p, std::vector<RaycastResult>& results) {
    if (!isActiveAndEnabled()) return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsDrawn()) return;
    Canvas::UpdateCanvasesOnce(world());

    // Hits that the caller already had stay in front untouched; sorting covers the part from here
    // on.
    size_t first = results.size();
    // Looked up at the first hit only.
    std::vector<ScrollRect::Clip> clips;
    bool clipsFound = false;
    for (const Target& target : Targets(*canvas)) {
        GameObject& g = *target.object;
        for (Graphic* graphic : target.graphics) {
            if (!graphic->raycastTarget || !graphic->enabled()) continue;
            RectTransform* rt = graphic->rectTransform();
            if (!rt || !rt->ContainsScreenPoint(p)) continue;
            if (!CanvasGroup::BlocksRaycastsFor(g)) continue;
            // A row scrolled out of its view lets the point through to what is under it.
            if (!clipsFound) {
                clips = ScrollRect::Clips(world());
                clipsFound = true;
            }
            if (Rect clip; !clips.empty() && ScrollRect::ClipOf(g, clips, clip) &&
                           (clip.Empty() || !clip.Contains(p)))
                break;
            RaycastResult hit;
            hit.gameObject = &g;
            hit.graphic = graphic;
            hit.tag = g.tag;
            // Taken from the graphic's nearest canvas, so elements of a nested canvas without its
            // own raycaster stack by that canvas's order.
            hit.sortingOrder = graphic->canvas() ? graphic->canvas()->EffectiveSortingOrder() : 0;
            hit.depth = target.depth;
            hit.screenPosition = p;
            results.push_back(hit);
            break;  // one hit per object
        }
    }
    std::vector<RaycastResult> mine(results.begin() + static_cast<long>(first), results.end());
    SortTopmostFirst(mine);
    std::copy(mine.begin(), mine.end(), results.begin() + static_cast<long>(first));
}

}  // namespace Engine
