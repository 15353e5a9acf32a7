#pragma once

namespace Engine {

class World;

// Names UI properties for animation clips: "CanvasGroup.alpha",
// "Graphic.color.r|g|b|a", "Image.fillAmount",
// "RectTransform.anchoredPosition.x|y", "RectTransform.sizeDelta.x|y".
// Every canvas registers them in its World.
namespace UiAnimationBindings {
void Register(World& world);
}

}  // namespace Engine
