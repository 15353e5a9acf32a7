#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// Plays voices on the SDL audio device: each clip by name from
// "<sound folder>/<name>.wav", or as a short synthesized tone where no file
// exists (pitch from the name, so different sounds are told apart). Without an
// audio device it stays silent and only keeps track of the voices.
class SdlAudioBackend final : public IAudioBackend {
public:
    struct Options {
        std::filesystem::path soundFolder;
        int sampleRate = 44100;
        // Off: no device is asked for (mixing is then driven by hand).
        bool openDevice = true;
    };
    static constexpr float kToneSeconds = 0.35f;

    explicit SdlAudioBackend(Options options);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the audio device now (otherwise the first sound does); false
    // when there is none.
    bool OpenDevice();
    bool hasDevice() const { return device_ != 0; }
    int sampleRate() const { return sampleRate_; }

    void Start(const AudioVoice& voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    void Stop(uint32_t voice) override;

    size_t PlayingCount() const;
    // Mixes the next `frames` mono samples of every voice into `out` (what the
    // device asks for; callable without a device).
    void Mix(float* out, int frames);
    // The samples of a clip: its file, or the tone of its name.
    std::shared_ptr<const std::vector<float>> Samples(const std::string& clip);
    static std::vector<float> SynthesizeTone(std::string_view name, int sampleRate);
    // How long a clip plays, in seconds (its file's length or the tone's). A
    // tone's length is known without making it: it is made when it first plays.
    float ClipSeconds(const std::string& clip);

private:
    struct Playing {
        std::shared_ptr<const std::vector<float>> samples;
        size_t at = 0;
        float volume = 1;
        bool loop = false;
    };
    // The clip's file in the sound folder, or empty when it has none.
    std::filesystem::path FileOf(const std::string& clip) const;
    std::shared_ptr<const std::vector<float>> LoadWav(const std::filesystem::path& file);
    static void Callback(void* self, uint8_t* stream, int bytes);

    Options options_;
    int sampleRate_;
    uint32_t device_ = 0;
    bool triedDevice_ = false;
    bool audioInit_ = false;
    mutable std::mutex mutex_;  // voices are mixed on the device's thread
    std::map<uint32_t, Playing> voices_;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
};

}  // namespace Engine
