#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// Plays nothing and writes down what it was asked, for tests and headless runs.
class NullAudioBackend final : public IAudioBackend {
public:
    struct Entry {
        enum class Kind { Start, Volume, Stop } kind;
        uint32_t voice;
        std::string clip;  // for Start
        float volume = 0;  // for Start and Volume
        bool loop = false;
    };

    void Start(const AudioVoice& voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    void Stop(uint32_t voice) override;

    const std::vector<Entry>& Journal() const { return journal_; }
    // Clip names in the order they were started.
    std::vector<std::string> Played() const;
    void Clear() { journal_.clear(); }

private:
    std::vector<Entry> journal_;
};

}  // namespace Engine
