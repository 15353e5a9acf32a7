/*
 * Drives the SDL sound backend by hand and checks the samples and voice counts it gives back. Most
 * tests open no device: they start voices by number, pull sound out with Mix or Samples, and
 * measure it by length or loudest sample. The lengths in the small WAV files written to a
 * temporary folder tell a file's sound from the made tone. The last test goes the whole way
 * instead, from an AudioSource through the world's AudioSystem into the backend, with a driver
 * that opens and one that does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

// Takes the largest absolute sample, so a negative swing counts as much as a positive one; an
// empty list gives 0.
float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

// A 16-bit mono PCM file of `samples` samples at `rate`.
void WriteWav(const std::filesystem::path& file, int rate, int samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus 2 bytes a sample. 1234 samples give 2504.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000)));
}

// With no device opened, nothing but the test's own calls to Mix moves the voices on, so the
// counts do not depend on timing.
SdlAudioBackend::Options Manual(std::filesystem::path folder = {}) {
    SdlAudioBackend::Options o;
    o.soundFolder = std::move(folder);
    o.openDevice = false;
    return o;
}

TEST(SdlAudio, OneShotsPlayThroughAndEndLoopsGoOnVolumeScales) {
    SdlAudioBackend audio(Manual());
    const size_t toneLength = audio.Samples("Shot")->size();
    EXPECT_EQ(toneLength, static_cast<size_t>(SdlAudioBackend::kToneSeconds * audio.sampleRate()));
    audio.Start({1, "Shot", 1.f, false});
    audio.Start({2, "Wind", 0.5f, true});
    EXPECT_EQ(audio.PlayingCount(), 2u);
    // 100 samples longer than the one-shot, so a single Mix runs past its end.
    std::vector<float> out(toneLength + 100);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_GT(Peak(out), 0.05f);
    EXPECT_EQ(audio.PlayingCount(), 1u);  // the one-shot is over, the loop is not
    audio.SetVolume(2, 0);
    audio.Mix(out.data(), 1000);
    // The buffer still held the louder first mix, so a peak of 0 also shows that Mix writes over
    // old samples, not onto them.
    EXPECT_EQ(Peak({out.begin(), out.begin() + 1000}), 0.f);
    audio.Stop(2);
    EXPECT_EQ(audio.PlayingCount(), 0u);
    audio.Stop(99);  // unknown voices are ignored
}

TEST(SdlAudio, TonesAreTheSameForANameAndDifferBetweenNames) {
    auto a = SdlAudioBackend::SynthesizeTone("BallHit", 22050);
    EXPECT_EQ(a, SdlAudioBackend::SynthesizeTone("BallHit", 22050));
    int differing = 0;
    for (const char* other : {"Cheers", "WaterDrop", "Button", "Land"})
        differing += SdlAudioBackend::SynthesizeTone(other, 22050) != a;
    // One of the four names may happen to share the tone of BallHit.
    EXPECT_GE(differing, 3);
    EXPECT_LE(Peak(a), 1.f);
    // Each sample is made from the one before: the tone still fades to its end,
    // its last tenth well below its first.
    const size_t tenth = a.size() / 10;
    EXPECT_GT(Peak({a.end() - static_cast<long>(tenth), a.end()}), 0.f);
    EXPECT_LT(Peak({a.end() - static_cast<long>(tenth), a.end()}),
              0.5f * Peak({a.begin(), a.begin() + static_cast<long>(tenth)}));
}

TEST(SdlAudio, ClipsComeFromWavFilesInTheSoundFolderOnly) {
    auto dir = std::filesystem::temp_directory_path() / "sdl-audio-test";
    std::filesystem::create_directories(dir / "inner");
    WriteWav(dir / "Click.wav", 44100, 1234);
    WriteWav(dir / "inner" / "Secret.wav", 44100, 777);
    std::ofstream(dir / "Broken.wav") << "RIFF garbage";
    SdlAudioBackend audio(Manual(dir));
    // The file is at 44100, and its 1234 samples come back unchanged in number. The value 8000 of
    // 32768 reads as about 0.244.
    EXPECT_EQ(audio.Samples("Click")->size(), 1234u);
    EXPECT_NEAR(audio.Samples("Click")->front(), 8000.f / 32768, 1e-3f);
    // A damaged file and a name that leaves the folder both fall back to a tone.
    const size_t tone = SdlAudioBackend::SynthesizeTone("x", 44100).size();
    EXPECT_EQ(audio.Samples("Broken")->size(), tone);
    // This name and the next lead to files that exist, of 777 and 1234 samples, so a tone's length
    // shows that the name was refused rather than not found.
    EXPECT_EQ(audio.Samples("inner/Secret")->size(), tone);
    EXPECT_EQ(audio.Samples("../sdl-audio-test/Click")->size(), tone);
    std::filesystem::remove_all(dir);
}

// A clip's length is told before it is made (a course asks for each of its sounds' at its
// start), and must be the length it plays for: a file's, a damaged file's tone, a tone.
TEST(SdlAudio, AClipsLengthIsTheLengthItPlaysForWhetherMadeYetOrNot) {
    auto dir = std::filesystem::temp_directory_path() / "sdl-audio-length-test";
    std::filesystem::create_directories(dir);
    WriteWav(dir / "Click.wav", 22050, 2205);
    std::ofstream(dir / "Broken.wav") << "RIFF garbage";
    for (int rate : {22050, 44100, 48000}) {
        SdlAudioBackend::Options options = Manual(dir);
        options.sampleRate = rate;
        // Two backends with the same options: one is asked for the length before it has made the
        // clip, the other makes the clip at once.
        SdlAudioBackend told(options), played(options);
        for (const char* clip : {"Click", "Broken", "BallWaterDrop", "../Click", "Shot"}) {
            const float seconds = told.ClipSeconds(clip);
            const size_t samples = played.Samples(clip)->size();
            EXPECT_EQ(seconds, static_cast<float>(samples) / static_cast<float>(rate))
                << clip << " at " << rate;
            EXPECT_EQ(told.Samples(clip)->size(), samples) << clip << " at " << rate;
            EXPECT_EQ(told.ClipSeconds(clip), seconds) << clip << " once made, at " << rate;
        }
        // 2205 samples at 22050 last 0.1 s, and must still do so when the backend runs at 44100 or
        // 48000.
        EXPECT_NEAR(told.ClipSeconds("Click"), 0.1f, 1e-3f) << rate;
    }
    std::filesystem::remove_all(dir);
}

TEST(SdlAudio, TheAudioSystemPlaysThroughItWithOrWithoutADevice) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        // SDL reads this variable when its audio starts, so it has to be set before the first
        // sound opens the device.
        setenv("SDL_AUDIODRIVER", driver, 1);
        World world;
        world.log.echoToStderr = false;
        World::Scope scope(world);
        auto backend = std::make_unique<SdlAudioBackend>(SdlAudioBackend::Options{});
        EXPECT_FALSE(backend->hasDevice()) << "the device waits for the first sound";
        // The AudioSystem takes ownership below; this pointer is used only while the world of this
        // turn of the loop lives.
        SdlAudioBackend* raw = backend.get();
        world.GetSystem<AudioSystem>().SetBackend(std::move(backend));
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("Bgm", 0));
        source->SetLoop(true);
        source->Play();
        EXPECT_EQ(raw->hasDevice(), std::string(driver) == "dummy") << driver;
        // The voice is counted even where no device could be opened, so the game's sound logic
        // runs the same without one.
        EXPECT_EQ(raw->PlayingCount(), 1u);
        source->Stop();
        EXPECT_EQ(raw->PlayingCount(), 0u);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
