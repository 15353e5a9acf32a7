#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

// A drawn UI element: a coloured rectangle that pointers can hit.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // The fade that toggles and transitions apply on top of the colour.
    float crossFadeAlpha = 1;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Colour as drawn: alpha times the fade and the canvas groups above.
    Color DrawColor() const;
    // Active, enabled and under canvases that are all enabled.
    bool IsDrawn() const;
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace Engine
