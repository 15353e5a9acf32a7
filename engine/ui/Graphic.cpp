/*
 * Works out how an element is drawn from its surroundings at each call: rectangle, canvas and
 * group alpha are looked up afresh, with no result kept here.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor() const {
    Color c = color;
    c.a *= crossFadeAlpha * CanvasGroup::AlphaFor(gameObject());
    return c;
}

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->IsDrawn();
}

void Image::SetFillAmount(float v) {
    // NaN is the value that differs from itself, so it becomes 0 before the clamp.
    fillAmount_ = v != v ? 0.f : Mathf::Clamp01(v);
}

}  // namespace Engine
