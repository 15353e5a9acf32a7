#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"
#include "engine/scene/Component.h"

namespace Engine {

// The older, state-machine-free player: named clips, one playing at a time.
class Animation : public Cloneable<Animation> {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string clip;  // the default clip's name
    bool playAutomatically = true;

    void AddClip(std::shared_ptr<AnimationClip> c);
    // Starts the clip from its beginning; false when there is no such clip.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    float time() const { return time_; }
    const AnimationClip* playing() const { return playing_; }

    void Advance(float dt);
    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimationClip* Find(const std::string& name) const;
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
    bool entered_ = false;
};

}  // namespace Engine
