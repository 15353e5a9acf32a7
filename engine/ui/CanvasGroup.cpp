/*
 * Works out a group's effect on an element by walking from the element to its root, skipping
 * disabled groups.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {

// NaN fails every comparison and could slip through a clamp, so it is turned into 0 first.
void CanvasGroup::SetAlpha(float a) {
    alpha_ = a != a ? 0.f : Mathf::Clamp01(a);
}

float CanvasGroup::AlphaFor(const GameObject& g) {
    float a = 1;
    for (const GameObject* o = &g; o; o = o->parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        a *= group->alpha();
        // The ignoring group's own alpha is already multiplied in; only groups above it are left
        // out. Alphas 0.5 and 0.5 without it give 0.25.
        if (group->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& g) {
    for (const GameObject* o = &g; o; o = o->parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::InteractableFor(const GameObject& g) {
    for (const GameObject* o = &g; o; o = o->parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace Engine
