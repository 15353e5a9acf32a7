/*
 * Plays no sound but appends each call to a journal in call order, from which Played reads the
 * started clips.
 */
#include "engine/audio/NullAudioBackend.h"

namespace Engine {

void NullAudioBackend::Start(const AudioVoice& v) {
    journal_.push_back({Entry::Kind::Start, v.id, v.clip, v.volume, v.loop});
}

void NullAudioBackend::SetVolume(uint32_t voice, float volume) {
    journal_.push_back({Entry::Kind::Volume, voice, {}, volume, false});
}

void NullAudioBackend::Stop(uint32_t voice) {
    journal_.push_back({Entry::Kind::Stop, voice, {}, 0, false});
}

// A clip started twice is listed twice, and stopping it doesn't remove it.
std::vector<std::string> NullAudioBackend::Played() const {
    std::vector<std::string> out;
    for (const Entry& e : journal_)
        if (e.kind == Entry::Kind::Start) out.push_back(e.clip);
    return out;
}

}  // namespace Engine
