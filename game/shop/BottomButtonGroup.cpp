/*
 * Switches one bottom tab between its selected and unselected look.
 */
#include "game/shop/BottomButtonGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

void BottomButtonGroup::SetEnable(bool bEnable) {
    float s = bEnable ? 1.f : 0.f;
    // Zero scale hides the highlight while its object stays active.
    if (backgroundImage) backgroundImage->transform().SetLocalScale({s, s, s});
    if (caption)
        caption->color =
            bEnable ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.78f, 0.85f, 0.93f, 1};
}

}  // namespace Vantor::UI
