/*
 * Flies one ball per case in a fresh world and checks by clip name which sounds were played. Each
 * case pairs a landing surface and a flight type with clips that must be heard and clips that must
 * not. The sound manager, its sources and clips, the ground and the optional water are in place
 * and stepped once before the ball is spawned and shot. The names are read from the null audio
 * backend only after the ball has stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/FieldDefine.h"
#include "game/core/SoundManager.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

bool Has(const std::vector<std::string>& played, const std::string& name) {
    return std::find(played.begin(), played.end(), name) != played.end();
}

TEST(BallSound, ShotLandingAndCrowdSoundsFollowTheFlightAndTheSurface) {
    struct Case {
        const char* name;
        int layer;  // the ground the ball lands on
        bool water;
        EBallFlightType type;
        // A clip in neither list is not checked, so an empty absent list lets additional sounds
        // pass unnoticed.
        std::vector<std::string> expected, absent;
    };
    using T = EBallFlightType;
    const Case cases[] = {
        {"fairway",
         FieldDefine::FAIRWAY,
         false,
         T::Pull,
         {"SwingNice", "BallFairwayLand", "PerfectScream"},
         {"SwingMiss", "OBCrowd"}},
        {"rough after a hook",
         FieldDefine::ROUGH,
         false,
         T::Hook,
         {"SwingMiss", "BallRoughLand", "OBCrowd"},
         {"SwingNice", "PerfectScream"}},
        {"bunker",
         FieldDefine::BUNKER,
         false,
         T::Slice,
         {"SwingMiss", "BallBunkerLand", "OBCrowd"},
         {}},
        {"grass: no crowd",
         FieldDefine::GRASS,
         false,
         T::Pull,
         {"BallGrassDetect"},
         {"OBCrowd", "PerfectScream"}},
        {"road", FieldDefine::ROAD, false, T::Pull, {"BallRoadLand", "OBCrowd"}, {}},
        {"water", FieldDefine::FAIRWAY, true, T::Pull, {"BallWaterDrop"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotWorld device;
        Engine::World& w = device.world;
        Engine::GameObject* sound = w.CreateGameObject("SoundManager");
        sound->AddComponent<Engine::AudioSource>();
        auto* manager = sound->AddComponent<SoundManager>();
        manager->loopSource = w.CreateGameObject("Loop")->AddComponent<Engine::AudioSource>();
        manager->bgmSource = w.CreateGameObject("Music")->AddComponent<Engine::AudioSource>();
        // Holds each clip name used in the cases above; a case with a new name needs it added
        // here.
        for (const char* n :
             {"SwingNice", "SwingMiss", "BallFairwayLand", "BallRoughLand", "BallBunkerLand",
              "BallGrassDetect", "BallRoadLand", "BallWaterDrop", "PerfectScream", "OBCrowd"})
            manager->clips.push_back(Engine::AudioClip::Create(n, 0.5f));
        Engine::GameObject* ground = w.CreateGameObject("Ground");
        ground->layer = c.layer;
        // With a height of 1 and its centre at -0.5, the box has its top at y 0.
        ground->transform().SetPosition({0, -0.5f, 50});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 200});
        if (c.water) {
            Engine::GameObject* water = w.CreateGameObject("Water");
            water->layer = FieldDefine::WATER;
            water->transform().SetPosition({0, -1, 50});
            auto* box = water->AddComponent<Engine::BoxCollider>();
            // Reaches from y -2.5 to 0.5, half a unit above the ground, so a falling ball enters
            // the water before it can touch the fairway.
            box->SetSize({100, 3, 200});
            box->SetIsTrigger(true);
        }
        w.Step(0.02f);
        GolfBall* ball = device.SpawnBall({0, 2.2f, 0});
        ShootingInfoSnapshot s;
        s.flightType = c.type;
        s.velocityY = 4;
        s.velocityZ = 15;
        ball->ShootingFromClient(s);
        // A ball still moving at the limit ends the whole test, later cases included, because its
        // list of sounds could be incomplete.
        ASSERT_TRUE(device.FlyUntilStop(ball, 1000));
        const std::vector<std::string> played =
            w.GetSystem<Engine::AudioSystem>().nullBackend()->Played();
        for (const std::string& n : c.expected) EXPECT_TRUE(Has(played, n)) << n;
        for (const std::string& n : c.absent) EXPECT_FALSE(Has(played, n)) << n;
    }
}

}  // namespace
