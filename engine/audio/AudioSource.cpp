/*
 * Turns calls on a source into calls on its world's AudioSystem, which keeps the voices; the
 * source itself stores its settings.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace Engine {

void AudioSource::SetVolume(float value) {
    // The clamped value is kept even without an audio system, and voices started later read it:
    // 1.5 becomes 1.
    volume_ = Mathf::Clamp01(value);
    if (auto* audio = world().TryGetSystem<AudioSystem>()) audio->SetVolume(*this, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip_) return;
    world().GetSystem<AudioSystem>().Play(*this, clip_, loop_, 1.f, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    world().GetSystem<AudioSystem>().Play(*this, clip, false, volumeScale, false);
}

void AudioSource::Stop() {
    if (auto* audio = world().TryGetSystem<AudioSystem>()) audio->StopAll(*this);
}

bool AudioSource::isPlaying() const {
    auto* audio = world().TryGetSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
    auto* audio = world().TryGetSystem<AudioSystem>();
    return audio ? audio->OwnTime(*this) : 0.f;
}

// Play refuses a disabled source but doesn't end voices already running, so they are stopped here.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
