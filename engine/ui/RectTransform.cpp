/*
 * Lays out UI rectangles relative to their parents. The position lives in the Transform; the
 * anchored position is derived from it by subtracting a reference point inside the parent's
 * rectangle. Results are kept per object and reused while the World's structure and layout
 * counters, and for positions also the Transform's stamp, stand still. Setters for anchors, pivot
 * and size go through ChangeKeepingChildren, which raises the layout counter and then puts the
 * anchored positions back.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/World.h"

namespace Engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Counts changes of any rectangle's anchors, pivot or size in a World.
struct RectLayout {
    uint64_t changes = 0;
};

// Lists parents before their children. An object without a RectTransform is not listed, but the
// search continues below it.
void CollectSubtree(GameObject& g, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (auto& child : g.children()) {
        if (auto* rt = child->GetComponent<RectTransform>())
            out.push_back({rt, rt->anchoredPosition()});
        CollectSubtree(*child, out);
    }
}
}  // namespace

GameObject* CreateUiObject(World& world, std::string name, GameObject* parent) {
    GameObject* g = world.CreateGameObject(std::move(name), parent);
    g->AddComponent<RectTransform>();
    return g;
}

// Looks at the direct parent only. The separate valid flag lets a null answer be kept too.
RectTransform* RectTransform::parentRect() const {
    const uint64_t structure = world().structureChanges();
    if (kept_.parentValid && kept_.parentAt == structure) return kept_.parent;
    GameObject* p = gameObject().parent();
    kept_.parent = p ? p->GetComponent<RectTransform>() : nullptr;
    kept_.parentAt = structure;
    kept_.parentValid = true;
    return kept_.parent;
}

uint64_t RectTransform::LayoutChanges(World& world) {
    return world.Statics<RectLayout>().changes;
}

void RectTransform::LayoutChanged() {
    ++world().Statics<RectLayout>().changes;
}


Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// The pivot picks a point between the anchors. For a parent from x = -100 with width 200, anchors
// 0 to 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// The rectangle is in local space with the pivot at the origin. A parent 200 wide, anchors 0 to 1,
// sizeDelta -20 and pivot 0.5 give width 180 from x = -90. A miss asks the parent's rect, and so
// climbs the hierarchy as far as needed.
Rect RectTransform::rect() const {
    World& here = world();
    const uint64_t layout = here.Statics<RectLayout>().changes;
    const uint64_t structure = here.structureChanges();
    if (kept_.rectValid && kept_.rectLayoutAt == layout && kept_.rectStructureAt == structure)
        return kept_.rect;
    Rect pr = ParentRect();
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    kept_.rect = {-pivot_.x * w, -pivot_.y * h, w, h};
    kept_.rectLayoutAt = layout;
    kept_.rectStructureAt = structure;
    kept_.rectValid = true;
    return kept_.rect;
}

Vector2 RectTransform::anchoredPosition() const {
    const Transform& t = transform();
    World& here = world();
    const uint64_t layout = here.Statics<RectLayout>().changes;
    const uint64_t structure = here.structureChanges();
    // The stamp catches moves made directly on the Transform, which raise neither of the counters.
    if (kept_.anchoredValid && kept_.anchoredStamp == t.changeStamp() &&
        kept_.anchoredLayoutAt == layout && kept_.anchoredStructureAt == structure)
        return kept_.anchored;
    Vector3 lp = t.localPosition();
    kept_.anchored = Vector2{lp.x, lp.y} - AnchorReference();
    kept_.anchoredStamp = t.changeStamp();
    kept_.anchoredLayoutAt = layout;
    kept_.anchoredStructureAt = structure;
    kept_.anchoredValid = true;
    return kept_.anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference();
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

// Every change of anchors, pivot or size keeps this rectangle's anchored
// position and those of everything below it.
template <class F>
void RectTransform::ChangeKeepingChildren(F&& change) {
    // Own and descendant positions must be read before the change, because they are measured from
    // reference points that the change shifts.
    Vector2 own = anchoredPosition();
    std::vector<std::pair<RectTransform*, Vector2>> below;
    CollectSubtree(gameObject(), below);
    const Vector2 before[] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    change();
    // The counter has to rise before positions are written back; otherwise AnchorReference would
    // work with the kept rectangles from before the change.
    if (before[0] != anchorMin_ || before[1] != anchorMax_ || before[2] != pivot_ ||
        before[3] != sizeDelta_)
        LayoutChanged();
    SetAnchoredPosition(own);
    for (auto& [rt, pos] : below) rt->SetAnchoredPosition(pos);  // parents come first
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeKeepingChildren([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeKeepingChildren([&] { anchorMax_ = v; });
}
// Setting both anchors in one change walks the subtree once instead of twice.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeKeepingChildren([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
// Keeping the anchored position makes the rectangle itself shift: with equal anchors, position 30
// and width 100, going from pivot 0.5 to 0 moves it from -20..80 to 30..130.
void RectTransform::SetPivot(Vector2 v) {
    ChangeKeepingChildren([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeKeepingChildren([&] { sizeDelta_ = v; });
}

void RectTransform::ForceUpdateRectTransforms() {
    ChangeKeepingChildren([] {});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the minimum edges and leaves the maximum edges in place. With position 30, sizeDelta 100
// and pivot 0.5 the offsets are -20 and 80; setting the minimum to -10 gives sizeDelta 90 and
// position 35, and the maximum stays 80.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 pos = anchoredPosition() + Mul(offset, Vector2::one() - pivot_);
    ChangeKeepingChildren([&] { sizeDelta_ -= offset; });
    // Needed after the resize, which has just restored the old anchored position.
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 pos = anchoredPosition() + Mul(offset, pivot_);
    ChangeKeepingChildren([&] { sizeDelta_ += offset; });
    SetAnchoredPosition(pos);
}

// Solves the size formula of rect for sizeDelta: 150 wide in a parent of 200 with anchors 0 to 1
// needs -50.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr = ParentRect();
    Vector2 d = sizeDelta_;
    if (horizontal)
        d.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y, 0})};
}

// The upright box around the corners, so for a rotated element it is larger than the area that
// ContainsScreenPoint accepts.
Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    // Screen coordinates serve as world coordinates, with the point placed at the element's own
    // depth.
    Vector3 local = transform().InverseTransformPoint({p.x, p.y, transform().position().z});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    // A rectangle scaled to nothing covers nothing (hidden popups sit at scale 0).
    Vector3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return rect().Contains(ScreenToLocal(p));
}

}  // namespace Engine
