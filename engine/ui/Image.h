#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

// A sprite (by name) in a rectangle, optionally filled only in part: a radial
// fill draws `fillAmount` of a full turn from `fillOrigin`.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1; NaN reads as 0

private:
    float fillAmount_ = 1;
};

}  // namespace Engine
