/*
 * Turns a time in a state into a clip time, and finds the events a step passed over and hands them
 * to the object's receivers. The due events are copied before the first one is delivered, so a
 * handler that changes the clip's list does not disturb the delivery.
 */
#include "engine/render/ClipPlayback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace ClipPlayback {

float ClipTime(const AnimationClip& clip, float t) {
    if (clip.length <= 0) return 0;
    if (clip.loop) {
        // fmod keeps the sign of t: with length 2, t 5 gives 1, while t -0.5 gives -0.5 and is
        // shifted to 1.5.
        float r = std::fmod(t, clip.length);
        return r < 0 ? r + clip.length : r;
    }
    return std::clamp(t, 0.f, clip.length);
}

void DeliverEvents(GameObject& g, const AnimationClip& clip, float from, float to,
                   bool includeFrom) {
    if (clip.events.empty() || to < from) return;
    std::vector<const AnimationEvent*> sorted;
    for (auto& e : clip.events) sorted.push_back(&e);
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });

    std::vector<AnimationEvent> due;
    auto take = [&](float at, const AnimationEvent& e) {
        bool after = includeFrom ? at >= from : at > from;
        if (after && at <= to) due.push_back(e);
    };
    if (clip.loop && clip.length > 0) {
        // State time counts on across rounds, so an event is tested at its time plus k lengths.
        // With length 2, a step from 1.9 to 2.6 covers rounds 0 and 1, and an event at 0.5 is due
        // at 2.5.
        int first = static_cast<int>(std::floor(from / clip.length));
        int last = static_cast<int>(std::floor(to / clip.length));
        for (int k = std::max(0, first); k <= last && k - first < 10000; ++k)
            for (auto* e : sorted) {
                // The end of one round is the start of the next: delivered once.
                if (e->time >= clip.length && k < last) continue;
                take(e->time + static_cast<float>(k) * clip.length, *e);
            }
    } else {
        for (auto* e : sorted) take(e->time, *e);
    }
    if (due.empty()) return;

    // Receivers are gathered per event: one may switch another off.
    for (const AnimationEvent& e : due) {
        std::vector<std::pair<Ref<Component>, IAnimationEventReceiver*>> receivers;
        for (auto& c : g.components())
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get());
                r && c->isActiveAndEnabled())
                receivers.push_back({c.get(), r});
        for (auto& [ref, r] : receivers)
            if (ref) r->OnAnimationEvent(e);
    }
}

}  // namespace ClipPlayback
}  // namespace Engine
