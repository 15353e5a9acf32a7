/*
 * Plays clips through an AudioSource in a World whose backend is a NullAudioBackend, which keeps a
 * journal of starts, stops and volume changes. Time passes only through RunFor, so a clip's end
 * can be worked out from its length. The tests compare that journal with the AudioSystem's voice
 * count and the source's own state.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/World.h"

using namespace Engine;
using Kind = NullAudioBackend::Entry::Kind;

namespace {

// Members are built in this order: the world and its scope must exist before the source is
// created. `played` refers to the backend present at construction, so after SetBackend the
// AudioSystem has to be asked again.
struct AudioScene {
    World world;
    World::Scope scope{world};
    AudioSource* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    NullAudioBackend& played = *world.GetSystem<AudioSystem>().nullBackend();
    AudioClipPtr swing = AudioClip::Create("SwingNice", 1.f);
    AudioClipPtr land = AudioClip::Create("BallFairwayLand", 0.5f);
    AudioClipPtr coins = AudioClip::Create("CoinDrop", 0.4f);
};

}  // namespace

TEST(AudioSource, OneShotsOverlapAndEndWhenTheirClipHasPlayed) {
    AudioScene s;
    s.source->PlayOneShot(s.swing);
    s.world.RunFor(0.25f);
    s.source->PlayOneShot(s.land, 0.5f);
    EXPECT_EQ(s.played.Played(), (std::vector<std::string>{"SwingNice", "BallFairwayLand"}));
    EXPECT_EQ(s.played.Journal()[1].volume, 0.5f);
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 2u);
    EXPECT_TRUE(s.source->isPlaying());

    // It began at 0.25 s and lasts 0.5 s, so it ends at 0.75 s, while the swing runs until 1.0 s.
    s.world.RunFor(0.5f);  // the landing sound is over
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 1u);
    s.world.RunFor(0.3f);  // and the swing, one second after it began
    EXPECT_FALSE(s.source->isPlaying());
    // Two starts, then two stops; the first stop carries the voice of the second start.
    ASSERT_EQ(s.played.Journal().size(), 4u);
    EXPECT_EQ(s.played.Journal()[2].kind, Kind::Stop);
    EXPECT_EQ(s.played.Journal()[2].voice, s.played.Journal()[1].voice);
}

TEST(AudioSource, PlayRestartsTheOwnClipAndLoopsWhenAsked) {
    AudioScene s;
    s.source->SetClip(s.coins);
    s.source->SetLoop(true);
    s.source->Play();
    s.world.RunFor(1.0f);
    EXPECT_TRUE(s.source->isPlaying());
    // Two full rounds take 0.8 s, which leaves 0.2 s of the third.
    EXPECT_NEAR(s.source->time(), 0.2f, 0.02f);  // 1.0 s into a 0.4 s loop
    s.source->Play();
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 1u);
    // The journal reads start, stop, start: the running voice is ended before its replacement
    // begins.
    EXPECT_EQ(s.played.Journal()[1].kind, Kind::Stop);
    EXPECT_TRUE(s.played.Journal()[2].loop);
    EXPECT_EQ(s.source->time(), 0.f);

    s.source->PlayOneShot(s.swing);
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 0u);
}

TEST(AudioSource, VolumeReachesEveryVoiceWithItsShare) {
    AudioScene s;
    s.source->SetClip(s.coins);
    s.source->SetLoop(true);
    s.source->Play();
    s.source->PlayOneShot(s.swing, 0.5f);
    // Drops the two start entries, so the journal holds just the volume changes.
    s.played.Clear();
    s.source->SetVolume(0.4f);
    ASSERT_EQ(s.played.Journal().size(), 2u);
    EXPECT_FLOAT_EQ(s.played.Journal()[0].volume, 0.4f);
    // A one-shot keeps its own factor: 0.4 for the source times 0.5 for the shot.
    EXPECT_FLOAT_EQ(s.played.Journal()[1].volume, 0.2f);
    s.source->SetVolume(3.f);
    EXPECT_EQ(s.source->volume(), 1.f);
}

TEST(AudioSource, ASwitchedOffSourceStopsAndStaysSilent) {
    AudioScene s;
    s.source->SetClip(AudioClip::Create("Music", 0));  // no known end
    s.source->Play();
    s.world.RunFor(30.f, 0.1f);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->gameObject().SetActive(false);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();
    s.source->PlayOneShot(s.swing);
    // "Music" is still the single start: neither call on the inactive source reached the backend.
    EXPECT_EQ(s.played.Played().size(), 1u);
    s.source->PlayOneShot(nullptr);
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 0u);
}

TEST(AudioSystem, ANewBackendTakesOverWithNoVoicesLeft) {
    AudioScene s;
    s.source->PlayOneShot(s.swing);
    auto& audio = s.world.GetSystem<AudioSystem>();
    audio.SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_FALSE(s.source->isPlaying());
    ASSERT_NE(audio.nullBackend(), nullptr);
    EXPECT_TRUE(audio.nullBackend()->Journal().empty());
}
