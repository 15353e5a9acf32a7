/*
 * Finds clips by name and plays them on the effect, loop and music sources; the sound switch in
 * GameSetting decides whether a named sound starts at all. Awake fills in the effect source before
 * Start turns the switch into source volumes. Calls by name look the clip up in one of two lists,
 * then play it directly or hand it to FadeOut. That coroutine spans several frames, so it holds
 * its source as a Ref and tests it again after each wait.
 */
#include "game/core/SoundManager.h"

#include "game/core/GameSetting.h"

namespace Vantor {

namespace {
// The first entry with the name wins. An empty name or no match gives null, which the callers that
// play by name take as nothing to play.
Engine::AudioClipPtr FindClip(const std::vector<Engine::AudioClipPtr>& list,
                              const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& c : list)
        if (c && c->name() == name) return c;
    return nullptr;
}
}  // namespace

// Without the base step no duplicate is removed either; Instance() registers the one its search
// finds.
void SoundManager::Awake() {
    // Replaces the singleton base's step on purpose: no registration here.
    if (!source) source = GetComponent<Engine::AudioSource>();
}

void SoundManager::Start() {
    SetVloume(SoundOn() ? 1.f : 0.f);
}

bool SoundManager::SoundOn() const {
    return SingletonComponent<GameSetting>::Instance()->IsUsableSound();
}

void SoundManager::SetVloume(float volume) {
    if (bgmSource) bgmSource->SetVolume(volume >= 1.f ? 0.5f : 0.f);
    if (source) source->SetVolume(volume);
    if (loopSource) loopSource->SetVolume(volume);
}

void SoundManager::SetUsableSound(bool value) {
    float v = value ? 1.f : 0.f;
    for (auto* s : {bgmSource.Get(), source.Get(), loopSource.Get()})
        if (s) s->SetVolume(v);
}

void SoundManager::PlaySound(const std::string& name, bool fade, bool loop) {
    if (!SoundOn()) return;
    Engine::AudioClipPtr clip = GetAudioClip(name);
    if (!clip) return;
    if (loop) {
        if (!loopSource) return;
        loopSource->SetClip(clip);
        loopSource->Play();
    } else if (fade) {
        Fade(source.Get(), clip, 0.3f, 1.f, false);
    } else if (source) {
        source->PlayOneShot(clip);
    }
}

void SoundManager::PlaySound(const std::vector<std::string>& names) {
    if (!SoundOn() || !source) return;
    for (const std::string& name : names)
        if (Engine::AudioClipPtr clip = GetAudioClip(name)) source->PlayOneShot(clip);
}

void SoundManager::StopSound(bool isFade, float fadeTime) {
    if (!source) return;
    // The volume is read before the fade begins, so the source gets it back once it has stopped.
    if (isFade)
        Fade(source.Get(), nullptr, fadeTime, source->volume(), false);
    else
        source->Stop();
}

void SoundManager::StopLoopSound(bool isFade, float fadeTime) {
    if (!loopSource) return;
    if (isFade)
        Fade(loopSource.Get(), nullptr, fadeTime, loopSource->volume(), false);
    else
        loopSource->Stop();
}

void SoundManager::PlayBGM(Engine::AudioSource* on, Engine::AudioClipPtr clip) {
    if (on) {
        if (clip) on->SetClip(std::move(clip));
        on->Play();
    } else if (bgmSource) {
        bgmSource->Play();
    }
}

void SoundManager::PlayBGM(const std::string& name, bool bFade) {
    if (!SoundOn() || !bgmSource) return;
    Engine::AudioClipPtr clip = GetBGMAudioClip(name);
    if (!clip) return;
    if (bFade) {
        Fade(bgmSource.Get(), clip, 0.7f, bgmSource->volume(), true);
    } else {
        bgmSource->SetClip(clip);
        bgmSource->Play();
    }
}

void SoundManager::StartBgm() {
    if (bgmSource) bgmSource->Play();
}

Engine::AudioClipPtr SoundManager::GetAudioClip(const std::string& name) const {
    return FindClip(clips, name);
}

Engine::AudioClipPtr SoundManager::GetBGMAudioClip(const std::string& name) const {
    return FindClip(bgmClips, name);
}

void SoundManager::Fade(Engine::AudioSource* on, Engine::AudioClipPtr clip, float duration,
                        float volume, bool loop) {
    if (!on) return;
    StartCoroutine(FadeOut(on, std::move(clip), duration, volume, loop));
}

Engine::Routine SoundManager::FadeOut(Engine::Ref<Engine::AudioSource> src,
                                      Engine::AudioClipPtr newAudio, float duration, float vloume,
                                      bool bLoop) {
    if (!isSound || !src) co_return;
    float start = src->volume();
    float t = 0;
    // The volume is set before each wait, so the fade begins at the old level: from 1 over 0.3
    // seconds it is 0.5 after 0.15. A duration of 0 goes straight to the stop.
    while (t < duration) {
        src->SetVolume(Engine::Mathf::Lerp(start, 0.f, t / duration));
        co_await Engine::NextFrame{};
        if (!src) co_return;
        t += world().time.deltaTime;
    }
    // Stopping comes before the volume is restored, or the old sound would be heard again at that
    // level.
    src->Stop();
    src->SetVolume(vloume);
    if (!newAudio) co_return;
    if (bLoop) {
        src->SetClip(newAudio);
        src->SetLoop(true);
        src->Play();
    } else {
        src->PlayOneShot(newAudio);
    }
}

}  // namespace Vantor
