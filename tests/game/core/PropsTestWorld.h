#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/SoundManager.h"
#include "game/net/NetworkManager.h"
#include "tests/game/core/CoreTestWorld.h"

// A device for the challenge props: a sound manager that knows the cheers, a
// connection manager for the map name, and balls to throw at the props.
struct PropsTestWorld : CoreTestWorld {
    explicit PropsTestWorld(uint32_t seed = 12345)
        : CoreTestWorld(Engine::World::Options{.name = "props", .seed = seed}) {
        Engine::GameObject* g = world.CreateGameObject("SoundManager");
        g->AddComponent<Engine::AudioSource>();
        auto* sound = g->AddComponent<Vantor::SoundManager>();
        for (const char* name : {"PerfectScream", "ShotoutSuccess", "OBCrowd"})
            sound->clips.push_back(Engine::AudioClip::Create(name, 1.f));
        net = world.CreateGameObject("NetworkManager")->AddComponent<Vantor::NetworkManager>();
    }

    std::vector<std::string> Played() {
        return world.GetSystem<Engine::AudioSystem>().nullBackend()->Played();
    }
    // A ball tagged "Ball" flying straight without gravity.
    Engine::GameObject* Ball(Engine::Vector3 at, Engine::Vector3 velocity) {
        Engine::GameObject* g = world.CreateGameObject("Ball");
        g->tag = "Ball";
        g->transform().SetPosition(at);
        g->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
        auto* rb = g->AddComponent<Engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
        rb->SetVelocity(velocity);
        return g;
    }

    Vantor::NetworkManager* net = nullptr;
};
