#pragma once
#include "game/core/EffectParticles.h"
#include "game/ui/SelfDeactivatingTimer.h"

// Switches a particle effect's object off once the effect has played: its
// system's duration plus its start lifetime, or the set duration without one.
class ParticleTimerDeActive : public SelfDeactivatingTimer {
public:
    EffectParticles* particleSystem = nullptr;

protected:
    void TakeDuration() override {
        if (particleSystem)
            duration = particleSystem->Duration() + particleSystem->StartLifetimeMultiplier();
    }
};

