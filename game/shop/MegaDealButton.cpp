#include "game/shop/MegaDealButton.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"

void MegaDealButton::Awake() {
    Reset();
}

void MegaDealButton::OnEnable() {
    if (rect) Engine::Tweens::AnchorPos(*rect, endPos, SlideSeconds);
}

void MegaDealButton::OnDisable() {
    Reset();
}

void MegaDealButton::Reset() {
    if (!rect) return;
    Engine::Tweens::Kill(*rect);
    rect->transform().SetLocalPosition({startPos.x, startPos.y, 0});
}
