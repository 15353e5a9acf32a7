#pragma once
#include "engine/render/AnimationClip.h"

namespace Engine {

class GameObject;

// Shared by Animator and Animation.
namespace ClipPlayback {
// The clip time for a time in the state (wrapped for loops, held at the end
// otherwise).
float ClipTime(const AnimationClip& clip, float stateTime);
// Delivers, in time order, the events between two times in the state: after
// `from` (or at it, when `includeFrom`) up to and including `to`. A loop
// delivers its events again on every round.
void DeliverEvents(GameObject& g, const AnimationClip& clip, float from, float to,
                   bool includeFrom);
}  // namespace ClipPlayback

}  // namespace Engine
