#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "game/core/SingletonComponent.h"

namespace Vantor {

// Plays the named sounds of a scene on three sources: one-shot effects, a
// looping effect and the music; fades them and follows the sound switch.
// Unlike the other singletons it does not register itself when it is created:
// the first lookup finds it.
class SoundManager : public SingletonComponent<SoundManager> {
public:
    Engine::Ref<Engine::AudioSource> bgmSource;
    Engine::Ref<Engine::AudioSource> source;  // the audio source on this object when not set
    Engine::Ref<Engine::AudioSource> loopSource;
    std::vector<Engine::AudioClipPtr> bgmClips;
    std::vector<Engine::AudioClipPtr> clips;
    bool isSound = true;  // a fade runs only while it is true

    void Awake() override;
    void Start() override;

    // Music at 0.5 for 1 and more, else silent; the effect sources at `volume`.
    void SetVloume(float volume);
    // All three sources at 1 or 0.
    void SetUsableSound(bool value);
    void PlaySound(const std::string& name, bool fade = false, bool loop = false);
    // Each existing clip once on the effect source, overlapping.
    void PlaySound(const std::vector<std::string>& names);
    void StopSound(bool isFade, float fadeTime);
    void StopLoopSound(bool isFade, float fadeTime);
    void PlayBGM(Engine::AudioSource* source = nullptr, Engine::AudioClipPtr clip = nullptr);
    void PlayBGM(const std::string& name, bool bFade);
    void StartBgm();
    Engine::AudioClipPtr GetAudioClip(const std::string& name) const;
    Engine::AudioClipPtr GetBGMAudioClip(const std::string& name) const;
    // Fades the source out over `duration`, stops it, puts its volume to
    // `vloume` and then plays `newAudio` (looped when `bLoop`) if given.
    Engine::Routine FadeOut(Engine::Ref<Engine::AudioSource> source, Engine::AudioClipPtr newAudio,
                            float duration, float vloume, bool bLoop);

private:
    bool SoundOn() const;
    void Fade(Engine::AudioSource* on, Engine::AudioClipPtr clip, float duration, float volume,
              bool loop);
};

}  // namespace Vantor
