/*
 * Keeps root canvases sized to the screen and answers stacking and visibility questions for nested
 * ones. Awake, OnEnable and scale changes lead to UpdateRoot, which derives the rectangle from the
 * screen size and scale factor and stops early when nothing differs. The two static updates run it
 * over the whole World and share a per-World record, so that raycasts can ask for it repeatedly at
 * little cost.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationBindings.h"

namespace Engine {

namespace {
// The search starts at the parent, so an object's own canvas is never returned. Disabled canvases
// count as well.
Canvas* ParentCanvas(const GameObject& g) {
    for (GameObject* p = g.parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

void Canvas::Awake() {
    UiAnimationBindings::Register(world());
    UpdateRoot();
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(gameObject()) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c->gameObject())) c = p;
    return c;
}

// The recursion ends at the first canvas that overrides sorting or is a root, so the parent looked
// up here is never null.
int Canvas::EffectiveSortingOrder() {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return ParentCanvas(gameObject())->EffectiveSortingOrder();
}

bool Canvas::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    for (Canvas* p = ParentCanvas(gameObject()); p; p = ParentCanvas(p->gameObject()))
        if (!p->enabled()) return false;
    return true;
}

// Zero, negative and NaN factors become 1, since UpdateRoot divides by the result. An enabled
// scaler on the object replaces the value straight away.
void Canvas::SetScaleFactor(float s) {
    scaleFactor_ = s > 0 ? s : 1;
    UpdateRoot();
}

void Canvas::UpdateRoot() {
    if (!isRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Screen& screen = Screen::Of(world());
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor_ = scaler->ScaleFactorFor(w, h);
    if (!(scaleFactor_ > 0)) scaleFactor_ = 1;
    // The root covers the screen: centred, screen size in canvas units, scaled
    // back to pixels.
    const Vector2 centre{0.5f, 0.5f};
    // With a 540x960 screen and a factor of 0.5, the size is 1080x1920 units, the scale 0.5 and
    // the position (270, 480).
    const Vector2 size{w / scaleFactor_, h / scaleFactor_};
    const Vector3 scale{scaleFactor_, scaleFactor_, 1};
    const Vector3 position{w * 0.5f, h * 0.5f, 0};
    const bool centred = rt->anchorMin_ == centre && rt->anchorMax_ == centre && rt->pivot_ == centre;
    const Transform& t = transform();
    // Already covering the screen: nothing below it moves either.
    if (centred && rt->sizeDelta_ == size && t.localRotation() == Quaternion::identity() &&
        t.localScale() == scale && t.localPosition() == position)
        return;
    rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = centre;
    // The anchors and pivot were written directly to their fields, so the layout change has to be
    // reported by hand.
    if (!centred) rt->LayoutChanged();
    transform().SetLocalRotation(Quaternion::identity());
    transform().SetLocalScale(scale);
    rt->SetSizeDelta(size);
    transform().SetLocalPosition(position);
    rt->ForceUpdateRectTransforms();
}

namespace {
struct CanvasUpdate {
    bool done = false;
    int frame = 0;
    uint64_t structure = 0;
    int width = 0, height = 0;
};
}  // namespace

void Canvas::ForceUpdateCanvases(World& world) {
    for (Canvas* c : world.FindObjectsOfType<Canvas>(true)) c->UpdateRoot();
    const Screen& screen = Screen::Of(world);
    // The structure count is read after the updates, so changes they cause do not trigger another
    // pass.
    world.Statics<CanvasUpdate>() = {true, world.time.frameCount, world.structureChanges(),
                                     screen.width, screen.height};
}

void Canvas::UpdateCanvasesOnce(World& world) {
    const CanvasUpdate& last = world.Statics<CanvasUpdate>();
    const Screen& screen = Screen::Of(world);
    if (last.done && last.frame == world.time.frameCount &&
        last.structure == world.structureChanges() && last.width == screen.width &&
        last.height == screen.height)
        return;
    ForceUpdateCanvases(world);
}

}  // namespace Engine
