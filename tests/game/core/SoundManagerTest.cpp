/*
 * Drives the sound manager against a null audio backend that records the names of started clips,
 * so playback is checked without a device. SoundScene wires three sources to one manager: effects
 * on its own object, music, and a looping source. Fades advance only as the world runs, so the
 * tests move time partway through a fade, look at the volume, then move past its end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/files/DataFolder.h"
#include "game/core/GameSetting.h"
#include "game/core/SoundManager.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Vantor::SoundManager;

namespace {

struct SoundScene : CoreTestWorld {
    explicit SoundScene(bool soundOn = true) {
        // The settings file has to exist before the manager's first frame, which takes the volumes
        // from the sound switch.
        if (!soundOn)
            world.dataFolder().WriteText(
                Vantor::GameSetting::SettingFileName,
                R"({"isSound":false,"isVibation":true,"isFristSetting":false,"isQulityMode":false})");
        GameObject* g = world.CreateGameObject("SoundManager");
        // This source shares the manager's object and is added before it, because the manager
        // adopts it as its own effects source.
        effects = g->AddComponent<AudioSource>();
        music = world.CreateGameObject("Music")->AddComponent<AudioSource>();
        loop = world.CreateGameObject("Loop")->AddComponent<AudioSource>();
        loop->SetLoop(true);
        manager = g->AddComponent<SoundManager>();
        manager->bgmSource = music;
        manager->loopSource = loop;
        for (auto [name, length] : {std::pair{"SwingNice", 1.f},
                                    {"PerfectScream", 2.f},
                                    {"OBCrowd", 2.f},
                                    {"ShotoutSuccess", 1.f},
                                    {"CoinDrop", 0.3f}})
            manager->clips.push_back(AudioClip::Create(name, length));
        manager->bgmClips.push_back(AudioClip::Create("Lobby", 0));
        manager->bgmClips.push_back(AudioClip::Create("Match", 0));
        world.Step(1.f / 60);  // the first frame sets the volumes
    }
    // Needs a world that plays through the null backend, since the pointer is dereferenced
    // unchecked.
    NullAudioBackend& played() { return *world.GetSystem<AudioSystem>().nullBackend(); }
    SoundManager* manager = nullptr;
    AudioSource *effects = nullptr, *music = nullptr, *loop = nullptr;
};

}  // namespace

TEST(SoundManager, TheSoundSwitchSetsTheVolumesOfAllThreeSources) {
    SoundScene off(false);
    EXPECT_EQ(off.manager->source.Get(), off.effects);  // its own object's source
    for (AudioSource* s : {off.music, off.effects, off.loop}) EXPECT_EQ(s->volume(), 0.f);
    off.manager->PlaySound("SwingNice");
    off.manager->PlaySound(std::vector<std::string>{"SwingNice", "OBCrowd"});
    // With the sound off, nothing reaches the backend at all, rather than being started at volume
    // 0.
    EXPECT_TRUE(off.played().Played().empty());
    SingletonComponent<Vantor::GameSetting>::Instance()->SetSoundSetting(true);
    // Switching the sound on while running puts the music at 1 like the others, whereas a scene
    // that starts with sound on has it at 0.5, as checked below.
    for (AudioSource* s : {off.music, off.effects, off.loop}) EXPECT_EQ(s->volume(), 1.f);

    SoundScene on;
    EXPECT_EQ(on.music->volume(), 0.5f);
    EXPECT_EQ(on.effects->volume(), 1.f);
    on.manager->SetVloume(0);  // an ad starts
    for (AudioSource* s : {on.music, on.effects, on.loop}) EXPECT_EQ(s->volume(), 0.f);
    // The argument scales each source's normal level rather than replacing it: 1 gives the music
    // 0.5 and the loop source 1.
    on.manager->SetVloume(1);  // and closes
    EXPECT_EQ(on.music->volume(), 0.5f);
    EXPECT_EQ(on.loop->volume(), 1.f);
}

TEST(SoundManager, NamedSoundsPlayOverlappingAndUnknownNamesPlayNothing) {
    SoundScene s;
    s.manager->PlaySound("SwingNice");
    s.manager->PlaySound("");
    s.manager->PlaySound("NoSuchClip");
    // The unknown name in the middle is skipped and doesn't stop the one after it.
    s.manager->PlaySound(std::vector<std::string>{"PerfectScream", "Nope", "ShotoutSuccess"});
    EXPECT_EQ(s.played().Played(),
              (std::vector<std::string>{"SwingNice", "PerfectScream", "ShotoutSuccess"}));
    // Three voices at once on one source: a later sound doesn't cut an earlier one unless a fade
    // is asked for.
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 3u);
    s.manager->PlaySound("CoinDrop", true, true);  // looped: the loop source, no fade
    EXPECT_EQ(s.loop->clip()->name(), "CoinDrop");
    EXPECT_TRUE(s.loop->isPlaying());
    EXPECT_EQ(s.manager->GetBGMAudioClip("Match")->name(), "Match");
    // Music and effects are looked up in separate lists, so a music name finds nothing among the
    // effects.
    EXPECT_EQ(s.manager->GetAudioClip("Match"), nullptr);
}

TEST(SoundManager, AFadedSoundCutsThePreviousOneOverAThirdOfASecond) {
    SoundScene s;
    s.manager->PlaySound("PerfectScream");
    s.world.RunFor(0.5f);
    s.manager->PlaySound("OBCrowd", true);
    s.world.RunFor(0.15f);
    // The fade takes a third of a second, so after 0.15 s about 0.55 of the volume is left, inside
    // the tolerance. The new clip hasn't started yet, which is why only one name is recorded.
    EXPECT_NEAR(s.effects->volume(), 0.5f, 0.06f);
    EXPECT_TRUE(s.effects->isPlaying());
    EXPECT_EQ(s.played().Played().size(), 1u);
    s.world.RunFor(0.2f);
    EXPECT_EQ(s.effects->volume(), 1.f);
    EXPECT_EQ(s.played().Played(), (std::vector<std::string>{"PerfectScream", "OBCrowd"}));
    // PerfectScream has a length of 2 and began about 0.85 s ago, so it would still count as a
    // voice had the fade not stopped it.
    EXPECT_EQ(s.world.GetSystem<AudioSystem>().VoiceCount(), 1u);  // the scream was cut
}

TEST(SoundManager, StoppingWithAFadePutsTheVolumeBack) {
    SoundScene s;
    // A level other than 1 shows that the fade starts from the current volume and returns to it:
    // halfway through 0.5 s it is 0.8 * 0.5 = 0.4, and after the stop it is 0.8 again, so the next
    // sound isn't left silent.
    s.loop->SetVolume(0.8f);
    s.manager->PlaySound("CoinDrop", false, true);
    s.manager->StopLoopSound(true, 0.5f);
    s.world.RunFor(0.25f);
    EXPECT_NEAR(s.loop->volume(), 0.4f, 0.05f);
    EXPECT_TRUE(s.loop->isPlaying());
    s.world.RunFor(0.3f);
    EXPECT_FALSE(s.loop->isPlaying());
    EXPECT_EQ(s.loop->volume(), 0.8f);

    s.manager->PlaySound("SwingNice");
    // Without a fade the source stops within the call, whatever duration is passed.
    s.manager->StopSound(false, 1);
    EXPECT_FALSE(s.effects->isPlaying());
}

TEST(SoundManager, MusicStartsAndChangesWithAFade) {
    SoundScene s;
    s.music->SetClip(s.manager->GetBGMAudioClip("Lobby"));
    // Called without a name, it plays the clip already set on the music source.
    s.manager->PlayBGM();
    EXPECT_TRUE(s.music->isPlaying());
    s.manager->PlayBGM("Match", true);
    s.world.RunFor(0.8f);
    EXPECT_EQ(s.music->clip()->name(), "Match");
    EXPECT_TRUE(s.music->loop());
    // The fade ends at the music's own level of 0.5, not at full volume.
    EXPECT_EQ(s.music->volume(), 0.5f);
    EXPECT_EQ(s.played().Played(), (std::vector<std::string>{"Lobby", "Match"}));
}

TEST(SoundManager, ItRegistersOnlyThroughItsFirstLookup) {
    CoreTestWorld t;
    auto* a = t.world.CreateGameObject("A")->AddComponent<SoundManager>();
    auto* b = t.world.CreateGameObject("B")->AddComponent<SoundManager>();
    // Being created and awake isn't enough to register. The first Instance() call then finds the
    // earlier of the two instead of making a new object.
    EXPECT_EQ(SoundManager::InstanceOrNull(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), a);
    t.world.Step(0.02f);
    EXPECT_TRUE(b->gameObject().activeSelf());  // a second copy stays
}
