#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSystem;

// Plays clips on its object: one clip of its own (Play, with its loop flag)
// and any number of overlapping one-shots. Its volume applies to all of them,
// also while they play. Disabling the source stops it.
class AudioSource final : public Cloneable<AudioSource> {
public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float value);
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }

    // Starts the source's clip from the beginning, replacing its own voice.
    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // Stops everything the source plays.
    void Stop();
    bool isPlaying() const;
    // Seconds into the source's own clip; 0 when it is not playing.
    float time() const;

    void OnDisable() override;

private:
    AudioClipPtr clip_;
    float volume_ = 1.f;
    bool loop_ = false;
};

}  // namespace Engine
