#pragma once
#include <string>

#include "engine/scene/Component.h"

class EffectParticles;

// A particle effect of a scene, shown and hidden by the effect manager.
class EffectBase : public Engine::Cloneable<EffectBase> {
public:
    std::string id;
    float Duration = 0;
    // The particle system on the same object, once initialised.
    EffectParticles* ParticleSystem = nullptr;

    // Takes the particle system of the object; its start-lifetime multiplier
    // becomes the duration (without one the duration stays as it is).
    void Initialize();
};
