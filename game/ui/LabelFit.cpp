/*
 * Steps a label's font size down until its text fits the width of its rectangle.
 */
#include "game/ui/LabelFit.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

void LabelFit::OneLine(Engine::Text& label, int& baseSize) {
    if (baseSize == 0) baseSize = label.fontSize;
    // Starts over from the base, so a shorter text grows back.
    label.fontSize = baseSize;
    const auto* rt = label.GetComponent<Engine::RectTransform>();
    const float room = rt ? rt->width() : 0;
    // Integer halving: a base of 45 stops at 22. Without a rectangle `room` is 0 and the size
    // stays.
    while (room > 0 && label.fontSize > baseSize / 2 && label.preferredWidth() > room)
        --label.fontSize;
}

}  // namespace Vantor::UI
