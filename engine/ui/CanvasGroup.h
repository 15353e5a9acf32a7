#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// Fades and locks a whole subtree: the alphas of the groups above an element
// multiply, and any group that does not block raycasts (or is not interactable)
// takes the element out of pointer hits (or makes its controls inert).
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the groups' alphas from `g` upwards.
    static float AlphaFor(const GameObject& g);
    static bool BlocksRaycastsFor(const GameObject& g);
    static bool InteractableFor(const GameObject& g);

private:
    float alpha_ = 1;
};

}  // namespace Engine
