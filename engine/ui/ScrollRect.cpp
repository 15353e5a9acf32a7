/*
 * Moves a content rectangle under a view by drag, glide and spring, and finds which part of an
 * object shows on screen. The pointer handlers place the content during a drag, while LateUpdate
 * runs the glide and spring, measures the drag's speed into velocity_ and reports changes. Both
 * correct their moves with CalculateOffset, which compares the two bounds in the view's space. A
 * full LateUpdate ends in NoteRest, so that StillAtRest can skip later frames until something
 * relevant changes. Clips and ClipOf stand apart from the motion: the list from the first is
 * handed to the second for each object.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/World.h"

namespace Engine {

namespace {

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// A critically damped spring toward `target`, as used for the elastic return.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the target from the side it started on; it then lands
    // exactly there with no speed left, so the spring does not swing back.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.f;
    }
    return output;
}

// Turns an overshoot into the smaller stretch shown while dragging. The result grows ever more
// slowly and stays below the view's size: with a view of 200, an overshoot of 100 gives (1 - 1 /
// 1.275) * 200, about 43. The sign of the overshoot is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// A snapshot: it holds plain pointers and the screen rectangles of this moment, so build it anew
// after views move or are destroyed.
std::vector<ScrollRect::Clip> ScrollRect::Clips(World& world) {
    std::vector<Clip> clips;
    for (ScrollRect* s : world.FindObjectsOfType<ScrollRect>()) {
        if (!s->isActiveAndEnabled()) continue;
        if (RectTransform* view = s->ViewRect()) clips.push_back({&view->gameObject(), view->ScreenRect()});
    }
    return clips;
}

// Walks from the object up to the root and narrows `clip` at each view met. {0, 0, 100, 100} cut
// by {60, 0, 100, 50} gives {60, 0, 40, 50}. Views that do not overlap leave a rectangle without
// area and still return true; on false, `clip` is left untouched.
bool ScrollRect::ClipOf(const GameObject& object, const std::vector<Clip>& clips, Rect& clip) {
    bool held = false;
    for (const GameObject* g = &object; g; g = g->parent())
        for (const Clip& c : clips) {
            if (c.view != g) continue;
            if (!held) {
                clip = c.screen;
                held = true;
                continue;
            }
            const float x0 = std::max(clip.x, c.screen.x), y0 = std::max(clip.y, c.screen.y);
            const float x1 = std::min(clip.x + clip.width, c.screen.x + c.screen.width);
            const float y1 = std::min(clip.y + clip.height, c.screen.y + c.screen.height);
            clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
    return held;
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    // Kept while no transform, rectangle or the tree changed anywhere in the World.
    World& w = world();
    const uint64_t transforms = w.transformChanges(), structure = w.structureChanges(),
                   layout = RectTransform::LayoutChanges(w);
    BoundsKept& kept = contentBoundsKept_;
    if (kept.valid && kept.content == c && kept.view == v && kept.transforms == transforms &&
        kept.structure == structure && kept.layout == layout)
        return kept.bounds;
    kept = {true, c, v, transforms, structure, layout, ContentBoundsOf(c, v)};
    return kept.bounds;
}

Rect ScrollRect::ContentBoundsOf(RectTransform* c, RectTransform* v) const {
    auto corners = c->GetWorldCorners();
    // Starts inside out, so the first corner sets all four limits. Taking all corners keeps the
    // box right when the content is rotated or scaled against the view.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& w : corners) {
        Vector3 p = v->transform().InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect b{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view counts as the view's size, placed by its pivot,
    // so it rests against the edge it is pinned to.
    Rect view = ViewBounds();
    Vector2 pivot = c->pivot();
    // A content 60 wide in a view of 100 with pivot.x 0.25 grows by 40, of which 10 go to the
    // left. After this the bounds are never smaller than the view, which CalculateOffset and the
    // normalised positions count on.
    if (b.width < view.width) {
        float grow = view.width - b.width;
        b.x -= grow * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        float grow = view.height - b.height;
        b.y -= grow * pivot.y;
        b.height = view.height;
    }
    return b;
}

// With a view from 0 to 100 and content from -150 to 50, the right side has a gap of 50 and
// offset.x is 50. As the bounds are at least as large as the view, an axis can have a gap on one
// side only, so the else branches lose nothing.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), cb = ContentBounds();
    Vector2 min = cb.min() + delta, max = cb.max() + delta;
    if (horizontal) {
        if (min.x > view.x)
            offset.x = view.x - min.x;
        else if (max.x < view.x + view.width)
            offset.x = view.x + view.width - max.x;
    }
    if (vertical) {
        if (max.y < view.y + view.height)
            offset.y = view.y + view.height - max.y;
        else if (min.y > view.y)
            offset.y = view.y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view = ViewBounds(), cb = ContentBounds();
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other.
    if (cb.width <= view.width || std::fabs(cb.width - view.width) < 1e-4f)
        return view.x > cb.x ? 1.f : 0.f;
    return (view.x - cb.x) / (cb.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view = ViewBounds(), cb = ContentBounds();
    if (cb.height <= view.height || std::fabs(cb.height - view.height) < 1e-4f)
        return view.y > cb.y ? 1.f : 0.f;
    return (view.y - cb.y) / (cb.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Puts the content's lower edge `value` times the hidden length before the view's: view 100,
// content 300 and value 0.5 give 0 - 0.5 * 200 = -100. `value` is not clamped, so numbers outside
// 0 to 1 go past the edges. A real move also ends the glide on this axis.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view = ViewBounds(), cb = ContentBounds();
    float viewSize = axis == 0 ? view.width : view.height;
    float contentSize = axis == 0 ? cb.width : cb.height;
    float hidden = contentSize - viewSize;
    float viewMin = axis == 0 ? view.x : view.y;
    float contentMin = axis == 0 ? cb.x : cb.y;
    float wantedMin = viewMin - value * hidden;
    // The content sits directly in the view, so the view's space is its parent's.
    Vector3 lp = c->transform().localPosition();
    float move = wantedMin - contentMin;
    if (std::fabs(move) > 0.001f) {
        if (axis == 0)
            lp.x += move;
        else
            lp.y += move;
        c->transform().SetLocalPosition(lp);
        Set(velocity_, axis, 0);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Touching a gliding list stops it, as a finger would.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    if (!v || !content) return;
    pointerStartLocal_ = v->ScreenToLocal(e.position);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* v = ViewRect();
    if (!v || !content) return;
    Vector2 local = v->ScreenToLocal(e.position);
    // Measured from the start of the drag, not from the last event, so the edge correction and
    // stretch of earlier events do not add up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        // `position` is at the edge by now; this lets it out again by the reduced stretch.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::OnEnable() {
    // The next LateUpdate takes a new snapshot before comparing, so changes made while disabled
    // are not reported as movement.
    hasPrev_ = false;
    rest_.valid = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
    prevViewBounds_ = ViewBounds();
    prevContentBounds_ = ContentBounds();
    hasPrev_ = true;
}

bool ScrollRect::StillAtRest(RectTransform* c, RectTransform* v) {
    if (!rest_.valid || dragging_ || velocity_ != Vector2{}) return false;
    if (rest_.content != c || rest_.view != v || rest_.movementType != movementType ||
        rest_.horizontal != horizontal || rest_.vertical != vertical)
        return false;
    // The bounds follow from the two rectangles and the two transforms.
    World& w = world();
    const bool sameTree = w.structureChanges() == rest_.structure;
    if (w.transformChanges() != rest_.transforms) {
        // The count covers the whole World, so a difference may come from an unrelated object;
        // only these two transforms matter here.
        if (c->transform().ChangedSince(rest_.transforms)) return false;
        // A view above the content is on the chain just looked at.
        if (v && !(sameTree && rest_.viewAboveContent) &&
            v->transform().ChangedSince(rest_.transforms))
            return false;
    }
    // Same tree, same layout, same transforms: the rectangles and the content's
    // anchored position are the ones noted.
    if (sameTree && RectTransform::LayoutChanges(w) == rest_.layout) return true;
    // The tree or layout changed somewhere; if these values came out equal, the change did not
    // touch this scroll rect.
    if (!(c->rect() == rest_.contentRect && (v ? v->rect() : Rect{}) == rest_.viewRect &&
          c->anchoredPosition() == rest_.position))
        return false;
    NoteCounts(c, v);  // still at rest under today's tree and layout
    return true;
}

void ScrollRect::NoteCounts(RectTransform* c, RectTransform* v) {
    World& w = world();
    rest_.transforms = w.transformChanges();
    rest_.structure = w.structureChanges();
    rest_.layout = RectTransform::LayoutChanges(w);
    rest_.viewAboveContent = false;
    if (v)
        for (const Transform* t = c->transform().parent(); t; t = t->parent())
            if (t == &v->transform()) rest_.viewAboveContent = true;
}

void ScrollRect::NoteRest(RectTransform* c, RectTransform* v) {
    // Content that is out of bounds does not count as resting even at zero speed, since the spring
    // or clamp still has to move it.
    rest_.valid = !dragging_ && velocity_ == Vector2{} && CalculateOffset({}) == Vector2{};
    if (!rest_.valid) return;
    rest_.content = c;
    rest_.view = v;
    NoteCounts(c, v);
    rest_.contentRect = c->rect();
    rest_.viewRect = v ? v->rect() : Rect{};
    rest_.position = c->anchoredPosition();
    rest_.movementType = movementType;
    rest_.horizontal = horizontal;
    rest_.vertical = vertical;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    RectTransform* v = ViewRect();
    if (hasPrev_ && StillAtRest(c, v)) return;
    if (!hasPrev_) UpdatePrevData();
    float dt = world().time.unscaledDeltaTime;
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float off = Get(offset, axis);
            // The spring takes over only on an axis that is past its edge, and starts from the
            // glide's speed there. It works without inertia too.
            if (movementType == MovementType::Elastic && off != 0) {
                float speed = Get(velocity_, axis);
                float p = Get(position, axis);
                p = SmoothDamp(p, p + off, speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Set(position, axis, p);
                Set(velocity_, axis, speed);
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135 and 60
                // frames per second, a speed of 1000 drops to about 967 in one frame. Speeds under
                // 1 become 0, as the decay alone would take very long to get there.
                float speed = Get(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Set(velocity_, axis, speed);
                Set(position, axis, Get(position, axis) + speed * dt);
            } else {
                Set(velocity_, axis, 0);
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the planned position before it is applied, so clamped content is never placed
            // past an edge.
            Vector2 fix = CalculateOffset(position - c->anchoredPosition());
            position += fix;
        }
        SetContentAnchoredPosition(position);
    }
    // Follows the drag's speed smoothly, so one jerky frame does not decide the glide: at 60
    // frames per second a sixth of the difference is taken. It needs the previous frame's
    // prevPosition_, so it must run before UpdatePrevData below.
    if (dragging_ && inertia && dt > 0) {
        Vector2 now = c->anchoredPosition();
        Vector2 newVelocity = (now - prevPosition_) / dt;
        velocity_ = velocity_ + (newVelocity - velocity_) * Mathf::Clamp01(dt * 10);
    }
    // SetVelocity may have given speed to a locked axis; left there, it would keep IsScrolling
    // true and the rest from being noted.
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    // A resize of the view or content also counts as a change, since it shifts the normalised
    // position.
    if (ViewBounds() != prevViewBounds_ || ContentBounds() != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
    // Comes before NoteRest, so a glide stopped here can be noted as rest in the same frame.
    if (stopSpeed > 0 && !dragging_ && velocity_.Magnitude() < stopSpeed) StopMovement();
    NoteRest(c, v);
}

}  // namespace Engine
