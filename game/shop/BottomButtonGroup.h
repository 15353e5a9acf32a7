#pragma once
#include "engine/scene/Object.h"

namespace Engine {
class Canvas;
class Image;
class Text;
}  // namespace Engine

namespace Vantor::UI {

class UIBase;

// One position of the bottom tab bar: its screen (may be empty), the highlight
// behind its button and the canvas the screen draws on (may be empty).
struct BottomButtonGroup {
    Engine::Ref<UIBase> screen;
    Engine::Ref<Engine::Image> backgroundImage;
    // The button's caption, drawn in the highlight colour while selected.
    Engine::Ref<Engine::Text> caption;
    Engine::Ref<Engine::Canvas> screenCanvas;

    void SetEnable(bool bEnable);
};

}  // namespace Vantor::UI
