/*
 * Plays one clip at a time: Play selects and rewinds it, and each Advance moves the clock, writes
 * the sampled values and then delivers the events passed. Disabling leaves playing_ and time_
 * alone, so an enabled player continues where it was. playing_ does not own its clip, which must
 * stay alive while it plays.
 */
#include "engine/render/Animation.h"

#include "engine/render/AnimationSystem.h"
#include "engine/render/ClipPlayback.h"
#include "engine/scene/World.h"

namespace Engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
    if (c) clips.push_back(std::move(c));
}

const AnimationClip* Animation::Find(const std::string& name) const {
    for (auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* c = Find(name);
    if (!c) {
        world().log.Warning("[Animation] no clip '" + name + "' on '" + gameObject().name + "'");
        return false;
    }
    playing_ = c;
    time_ = 0;
    entered_ = true;
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

void Animation::OnEnable() {
    AnimationSystem::Of(world()).Add(this);
    // Looking the clip up first keeps a missing default clip from logging Play's warning.
    if (playAutomatically && !playing_ && !clip.empty() && Find(clip)) Play(clip);
}

void Animation::OnDisable() {
    if (auto* s = world().TryGetSystem<AnimationSystem>()) s->Remove(this);
}

void Animation::Advance(float dt) {
    const AnimationClip* c = playing_;
    if (!c) return;
    float from = time_;
    time_ += dt;
    bool includeFrom = entered_;
    // Cleared before events go out, because a receiver may call Play, which sets it again; the end
    // check below then leaves the restarted clip running.
    entered_ = false;
    c->SampleInto(gameObject(), ClipPlayback::ClipTime(*c, time_));
    ClipPlayback::DeliverEvents(gameObject(), *c, from, time_, includeFrom);
    // A clip that does not loop stops at its end.
    if (playing_ == c && !c->loop && time_ >= c->length && !entered_) playing_ = nullptr;
}

}  // namespace Engine
