#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;

class AudioSource;
class NullAudioBackend;

// The voices of one device's audio sources, handed to a backend. Time runs
// on the unscaled clock: voices end when their clip has played through.
class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    void Frame(float deltaTime) override;

    // The backend in use; a NullAudioBackend until one is set.
    IAudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // The recording backend, or null when another one is set.
    NullAudioBackend* nullBackend();

    // Used by AudioSource.
    void Play(AudioSource& source, const AudioClipPtr& clip, bool loop, float volume, bool own);
    void StopAll(AudioSource& source);
    void SetVolume(AudioSource& source, float volume);
    bool IsPlaying(const AudioSource& source) const;
    float OwnTime(const AudioSource& source) const;
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        uint32_t id;
        const AudioSource* source;
        AudioClipPtr clip;
        float scale;  // a one-shot's share of the source volume
        bool loop;
        bool own;        // the source's own clip rather than a one-shot
        int startFrame;  // it has played from the next frame on
        double elapsed = 0;
    };
    void End(size_t index);

    World& world_;
    std::unique_ptr<IAudioBackend> backend_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
};

}  // namespace Engine
