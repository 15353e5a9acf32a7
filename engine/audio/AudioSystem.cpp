/*
 * Keeps a list of playing voices and mirrors each change to the backend under the voice's id. Play
 * adds a voice, and Frame advances its clock and ends it once its clip is through. Voices hold a
 * plain pointer to their source, which is compared to find a source's voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/World.h"

namespace Engine {

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Running voices are stopped on the old backend before it is replaced; they don't carry over
    // to the new one.
    for (const Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
    backend_ = std::move(backend);
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::Play(AudioSource& source, const AudioClipPtr& clip, bool loop, float scale,
                       bool own) {
    if (!clip) return;
    // Walks backwards because End erases the entry, which shifts those behind it.
    if (own)
        for (size_t i = voices_.size(); i-- > 0;)
            if (voices_[i].source == &source && voices_[i].own) End(i);
    Voice v{nextId_++, &source, clip, scale, loop, own, world_.time.frameCount};
    voices_.push_back(v);
    backend_->Start({v.id, clip->name(), source.volume() * scale, loop});
}

void AudioSystem::StopAll(AudioSource& source) {
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source == &source) End(i);
}

void AudioSystem::SetVolume(AudioSource& source, float volume) {
    // Each voice keeps its own scale, so a one-shot at 0.5 under a source volume of 0.5 plays at
    // 0.25.
    for (const Voice& v : voices_)
        if (v.source == &source) backend_->SetVolume(v.id, volume * v.scale);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source; });
}

float AudioSystem::OwnTime(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == &source && v.own) {
            double len = v.clip->length();
            double t = v.elapsed;
            // Elapsed time keeps growing over loops, so whole rounds are taken off: 5 seconds into
            // a 2-second clip gives 1.
            if (v.loop && len > 0) t -= len * static_cast<long long>(t / len);
            return static_cast<float>(t);
        }
    return 0.f;
}

void AudioSystem::End(size_t index) {
    // The id is read first, as the erase destroys the voice.
    uint32_t id = voices_[index].id;
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    backend_->Stop(id);
}

void AudioSystem::Frame(float) {
    double dt = world_.time.unscaledDeltaTime;
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        // The current delta covers time before the voice began, so it isn't counted.
        if (v.startFrame == world_.time.frameCount) continue;
        v.elapsed += dt;
        float len = v.clip->length();
        if (!v.loop && len > 0 && v.elapsed >= len) End(i);
    }
}

}  // namespace Engine
