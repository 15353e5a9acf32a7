#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// A rectangle in the parent's rectangle. Sits beside the object's Transform:
// the Transform's local position is the pivot's place, so Transform code and
// tweens of world positions see the same object.
//
// The anchored position is the pivot's offset from the anchor reference point
// (the anchors' rectangle, read at the pivot). The rectangle's size is the
// anchors' span of the parent's size plus `sizeDelta`. Changing a rectangle
// keeps the anchored positions of its children, as a layout pass would.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Cloneable<RectTransform> {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position: the rectangle moves around the pivot.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

    // Corners of the rectangle relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // Corners in world space (screen pixels for an overlay canvas): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned screen rectangle around the world corners.
    Rect ScreenRect() const;
    // True when the screen point falls inside the rectangle (rotation and scale
    // respected).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's own space (pivot at the origin).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // The parent's rectangle transform, or null at the top.
    RectTransform* parentRect() const;
    // Counts the World's changes of any rectangle's anchors, pivot or size: while
    // it and the World's structure stay, every rectangle keeps its size.
    static uint64_t LayoutChanges(World& world);

    // Re-places the children after this rectangle changed size, keeping their
    // anchored positions. Setters call it; layout code that changed sizes
    // behind the setters' back may call it too.
    void ForceUpdateRectTransforms();

private:
    friend class Canvas;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;  // in the parent's space (parent's pivot at the origin)
    template <class F>
    void ChangeKeepingChildren(F&& change);
    // Every rectangle of the World depends on its parents' anchors, pivots and
    // sizes: a change to any of them makes every kept rectangle stale.
    void LayoutChanged();

    // The parent's rectangle transform and this rectangle, kept until the
    // World's structure or any rectangle's layout changes; the anchored position
    // also until this transform changes. A copy starts empty.
    struct Kept {
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) {
            parentValid = rectValid = anchoredValid = false;
            return *this;
        }
        bool parentValid = false;
        bool rectValid = false;
        bool anchoredValid = false;
        uint64_t parentAt = 0;
        uint64_t rectLayoutAt = 0, rectStructureAt = 0;
        uint64_t anchoredStamp = 0, anchoredLayoutAt = 0, anchoredStructureAt = 0;
        RectTransform* parent = nullptr;
        Rect rect;
        Vector2 anchored;
    };
    mutable Kept kept_;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

// A new scene object with a rectangle transform (every UI element needs one).
GameObject* CreateUiObject(World& world, std::string name, GameObject* parent = nullptr);

}  // namespace Engine
