#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// What plays one sound of a source.
struct AudioVoice {
    uint32_t id = 0;
    std::string clip;  // the clip's name
    float volume = 1;
    bool loop = false;
};

// The device side of audio: the SDL device backend of the app, or a
// recording one in tests. Calls come from the main thread.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void Start(const AudioVoice& voice) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    // Also said when a voice reaches the end of its clip.
    virtual void Stop(uint32_t voice) = 0;
};

}  // namespace Engine
