#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A viewport over a larger content rectangle, dragged by a pointer. After a
// release the content glides on with its velocity, slowing by
// `decelerationRate` per second; past the edges it springs back (Elastic) or
// stops at them (Clamped). Runs its motion in LateUpdate on unscaled time.
//
// The normalised position is 0 at the left / bottom edge of the content and 1
// at the right / top edge. Value-changed listeners hear every movement once per
// frame.
//
// What the view holds is drawn, and hit by pointers, only inside the view's
// rectangle on screen; the views of scroll rects inside one another cut in turn.
class ScrollRect : public Cloneable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // The scrolled rectangle, a child of the viewport.
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Early stop: a glide slower than this (units per second) stops at once; 0
    // glides out fully.
    float stopSpeed = 0;

    Listeners<Vector2> onValueChanged;
    Listeners<PointerEventData&> onBeginDrag;
    Listeners<PointerEventData&> onEndDrag;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    // Moving: by a drag or a glide.
    bool IsScrolling() const { return dragging_ || velocity_.x != 0 || velocity_.y != 0; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // The content's and the view's rectangles in the view's space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    RectTransform* ViewRect() const;

    // The view of an enabled scroll rect, by its object, with its rectangle on screen.
    struct Clip {
        const GameObject* view = nullptr;
        Rect screen;
    };
    // The views of the World's enabled scroll rects (none: nothing is cut).
    static std::vector<Clip> Clips(World& world);
    // Where `object` may show: the overlap of the views among `clips` that hold
    // it (it or one of its ancestors is the view); false when none holds it.
    static bool ClipOf(const GameObject& object, const std::vector<Clip>& clips, Rect& clip);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves the content's anchored position (only along the enabled axes).
    void SetContentAnchoredPosition(Vector2 p);

private:
    void SetNormalizedPosition(float value, int axis);
    // How far the content must move to sit inside the view after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdatePrevData();

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    bool hasPrev_ = false;

    // At rest: no drag, no glide, content inside its bounds. Kept with what it
    // depends on so a list at rest costs nothing until something moves it.
    struct Rest {
        bool valid = false;
        RectTransform* content = nullptr;
        RectTransform* view = nullptr;
        uint64_t transforms = 0;
        uint64_t structure = 0, layout = 0;
        bool viewAboveContent = false;  // the view is one of the content's ancestors
        Rect contentRect, viewRect;
        Vector2 position;
        MovementType movementType = MovementType::Elastic;
        bool horizontal = false, vertical = false;
    };
    // The content's bounds in the view's space, and the last answer with the
    // World's change counts it holds under.
    Rect ContentBoundsOf(RectTransform* content, RectTransform* view) const;
    struct BoundsKept {
        bool valid = false;
        RectTransform* content = nullptr;
        RectTransform* view = nullptr;
        uint64_t transforms = 0, structure = 0, layout = 0;
        Rect bounds;
    };
    mutable BoundsKept contentBoundsKept_;
    bool StillAtRest(RectTransform* content, RectTransform* view);
    void NoteRest(RectTransform* content, RectTransform* view);
    // The World's change counts the noted rest holds under.
    void NoteCounts(RectTransform* content, RectTransform* view);
    Rest rest_;
};

}  // namespace Engine
