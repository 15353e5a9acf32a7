#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// Scales a root canvas to the screen. With ScaleWithScreenSize the canvas keeps
// the reference resolution's proportions, matching the width (0), the height (1)
// or a blend in between, on a logarithmic scale so that halving and doubling
// weigh alike.
class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float constantScaleFactor = 1;

    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);  // clamped to 0..1; re-scales the canvas

    // The scale factor for a screen of the given size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    void OnEnable() override;

private:
    float match_ = 0;
};

}  // namespace Engine
