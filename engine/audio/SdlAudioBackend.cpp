/*
 * Turns clip names into mono float samples and mixes the playing voices into one output stream.
 * Start gets its samples through Samples, which caches what LoadWav or SynthesizeTone made, and
 * puts a Playing entry in voices_. Mix, called by SDL's audio thread through Callback or by hand,
 * advances those entries and drops finished one-shots. mutex_ guards voices_ but not clips_, so
 * the calls that look up clips belong on one thread.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/Math.h"

namespace Engine {

namespace {

// Counted in samples, 13,230,000 of them, so at 96000 Hz the cap is reached after about 138
// seconds.
constexpr size_t kMaxClipSamples = 44100 * 60 * 5;  // five minutes of mono

// The name becomes part of a file path, so separators are refused: "a/b" fails and "door.open"
// passes. The unsigned char matters because isalnum is undefined for negative values.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

// Shared by SynthesizeTone and ClipSeconds, so the length told beforehand matches the tone made
// later.
size_t ToneSamples(int sampleRate) {
    return static_cast<size_t>(SdlAudioBackend::kToneSeconds * sampleRate);
}

}  // namespace

// sampleRate_ reads options_ after the move, which works because options_ is declared first in the
// class and so is initialised first.
SdlAudioBackend::SdlAudioBackend(Options options)
    : options_(std::move(options)), sampleRate_(std::clamp(options_.sampleRate, 8000, 96000)) {}

// The device is opened on the first sound: a start or a run without sound
// pays nothing for it, and its thread only exists once something plays.
bool SdlAudioBackend::OpenDevice() {
    if (device_ || triedDevice_ || !options_.openDevice) return device_ != 0;
    // Set before the attempt, so a failed open is not repeated on every Start.
    triedDevice_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;  // no audio at all: silent
    // Kept apart from device_ so the destructor undoes the init even when no device opened.
    audioInit_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // At our own rate (SDL converts): clips made before the device stay right.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Closing the device first ends the callback, so Mix cannot run on members that are being
// destroyed.
SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<float> SdlAudioBackend::SynthesizeTone(std::string_view name, int sampleRate) {
    // FNV-1a of the name picks the note (two octaves of a pentatonic scale)
    // and how fast it fades.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    static const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    float semitones = scale[h % 10];
    float frequency = 440.f * std::pow(2.f, semitones / 12.f);
    float fade = 5.f + static_cast<float>((h >> 8) % 8);
    const size_t n = ToneSamples(sampleRate);
    std::vector<float> out(n);
    // sin(wt) + 0.3 sin(2wt), fading as exp(-fade t): the two partials turn
    // and the fade shrinks by a fixed factor each sample, so a course's sounds
    // cost no sine or exponential per sample when it loads.
    struct Partial {
        double cos, sin;  // of its phase
        double turnCos, turnSin;  // of its step
        // Adds the step to the phase by the angle sum formulas. The new cosine waits in c because
        // the sine still needs the old one.
        void Turn() {
            double c = cos * turnCos - sin * turnSin;
            sin = cos * turnSin + sin * turnCos;
            cos = c;
        }
    };
    const double step = 2 * std::acos(-1.0) * frequency / sampleRate;
    Partial first{1, 0, std::cos(step), std::sin(step)};
    Partial second{1, 0, std::cos(2 * step), std::sin(2 * step)};
    const double shrink = std::exp(-static_cast<double>(fade) / sampleRate);
    double decay = 1;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / sampleRate;
        float attack = std::min(1.f, t / 0.01f);
        // At most 0.25 * 1.3 = 0.325, so three tones at full volume add up without reaching the
        // clamp in Mix.
        out[i] = static_cast<float>(0.25 * attack * decay * (first.sin + 0.3 * second.sin));
        first.Turn();
        second.Turn();
        decay *= shrink;
    }
    return out;
}

std::shared_ptr<const std::vector<float>> SdlAudioBackend::LoadWav(
    const std::filesystem::path& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length)) return nullptr;
    SDL_AudioCVT cvt;
    std::shared_ptr<std::vector<float>> out;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1,
                          sampleRate_) >= 0) {
        cvt.len = static_cast<int>(length);
        // SDL converts in place, so the buffer must have room for the largest intermediate size,
        // len * len_mult bytes.
        std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) == 0) {
            size_t n = std::min(static_cast<size_t>(cvt.len_cvt) / sizeof(float), kMaxClipSamples);
            auto samples = std::make_shared<std::vector<float>>(n);
            std::memcpy(samples->data(), work.data(), n * sizeof(float));
            out = samples;
        }
    }
    SDL_FreeWAV(buffer);
    return out;
}

std::filesystem::path SdlAudioBackend::FileOf(const std::string& clip) const {
    if (options_.soundFolder.empty() || !IsPlainName(clip)) return {};
    std::filesystem::path file = options_.soundFolder / (clip + ".wav");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

// The first result is kept under the clip's name, even the tone that replaced a file that failed
// to load, so later changes on disk are not picked up.
std::shared_ptr<const std::vector<float>> SdlAudioBackend::Samples(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const std::vector<float>> samples;
    if (std::filesystem::path file = FileOf(clip); !file.empty()) samples = LoadWav(file);
    if (!samples)
        samples = std::make_shared<const std::vector<float>>(SynthesizeTone(clip, sampleRate_));
    clips_[clip] = samples;
    return samples;
}

float SdlAudioBackend::ClipSeconds(const std::string& clip) {
    size_t samples = 0;
    if (auto it = clips_.find(clip); it != clips_.end())
        samples = it->second->size();
    else if (!FileOf(clip).empty())
        samples = Samples(clip)->size();  // a damaged file plays as the tone: it shows here
    else
        samples = ToneSamples(sampleRate_);
    return static_cast<float>(samples) / static_cast<float>(sampleRate_);
}

void SdlAudioBackend::Start(const AudioVoice& voice) {
    OpenDevice();
    Playing p;
    // Fetched before the lock is taken, so reading a file does not hold up the audio thread.
    p.samples = Samples(voice.clip);
    p.volume = std::clamp(voice.volume, 0.f, 1.f);
    p.loop = voice.loop;
    std::lock_guard lock(mutex_);
    // A voice id already in use is replaced and starts from its first sample.
    voices_[voice.id] = std::move(p);
}

void SdlAudioBackend::SetVolume(uint32_t voice, float volume) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

void SdlAudioBackend::Stop(uint32_t voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

// A one-shot counts until Mix reaches its end; while Mix is not called it stays until Stop.
size_t SdlAudioBackend::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        const std::vector<float>& s = *p.samples;
        for (int i = 0; i < frames && !s.empty(); ++i) {
            // Wrapping before the read lets a loop run on within one buffer: 3 samples over 5
            // frames play 0, 1, 2, 0, 1 and leave at = 2.
            if (p.at >= s.size()) {
                if (!p.loop) break;
                p.at = 0;
            }
            out[i] += s[p.at++] * p.volume;
        }
        // A one-shot that has played through is done; its voice id is freed.
        if (!p.loop && p.at >= s.size())
            it = voices_.erase(it);
        else
            ++it;
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(sizeof(float)));
}

}  // namespace Engine
