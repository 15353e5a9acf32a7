#pragma once
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;
class World;

// The top of a UI tree drawn over the screen. A canvas at the top of its
// hierarchy covers the screen: its rectangle is the screen size divided by the
// scale factor (see CanvasScaler) and its world space is screen pixels, origin
// bottom-left. A canvas lower down only groups drawing; with `overrideSorting`
// it stacks by its own sort order.
//
// The component's enabled flag hides and un-hides the tree without touching the
// objects' activity (their scripts keep running).
class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);  // for canvases without a scaler
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sort order that stacks this canvas: its own when it is a root or
    // overrides sorting, else its parent canvas's.
    int EffectiveSortingOrder();
    // Enabled, and every canvas above it too.
    bool IsDrawn() const;

    // Sizes every root canvas of the World to the screen, with its scaler, now.
    static void ForceUpdateCanvases(World& world);
    // The same, at most once a frame: again only when the screen size or the
    // World's structure changed since (what raycasts do before they look).
    static void UpdateCanvasesOnce(World& world);
    void UpdateRoot();

    void Awake() override;
    void OnEnable() override { UpdateRoot(); }

private:
    float scaleFactor_ = 1;
};

}  // namespace Engine
