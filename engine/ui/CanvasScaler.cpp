/*
 * Computes the canvas scale factor from the screen size and has the canvas on the same object
 * resize when its settings change.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    if (auto* c = GetComponent<Canvas>()) c->UpdateRoot();
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->UpdateRoot();
}

float CanvasScaler::ScaleFactorFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Guards the divisions and logarithms below against empty sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // With sx = 2, sy = 1 and a match of 0.5, the logarithms 1 and 0 blend to 0.5, giving
            // about 1.41.
            float logW = std::log2(sx), logH = std::log2(sy);
            return std::exp2(logW + (logH - logW) * match_);
        }
    }
}

}  // namespace Engine
