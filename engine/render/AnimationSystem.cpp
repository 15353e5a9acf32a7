/*
 * Keeps a list of animators and a list of animations and steps them once per Frame call, animators
 * first. Add skips a pointer that is already listed, so a repeated Add does not make it advance
 * twice a frame. Remove only blanks the slot, and Frame drops the blanks at its end.
 */
#include "engine/render/AnimationSystem.h"

#include <algorithm>

#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/scene/World.h"

namespace Engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    return world.GetSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) {
    // Erasing here would shift later entries under Frame's index when a step leads to a removal,
    // and one of them would miss its turn.
    std::replace(animators_.begin(), animators_.end(), a, static_cast<Animator*>(nullptr));
}
void AnimationSystem::Add(Animation* a) {
    if (std::find(animations_.begin(), animations_.end(), a) == animations_.end())
        animations_.push_back(a);
}
void AnimationSystem::Remove(Animation* a) {
    std::replace(animations_.begin(), animations_.end(), a, static_cast<Animation*>(nullptr));
}

void AnimationSystem::Frame(float deltaTime) {
    // Entries removed while stepping are nulled and dropped afterwards.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i])
            a->Advance(a->ignoreTimeScale ? world_.time.unscaledDeltaTime : deltaTime);
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i]) a->Advance(deltaTime);
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
}

}  // namespace Engine
