/*
 * Links an effect to the first EffectParticles on its own object and reads its duration there.
 */
#include "game/core/EffectBase.h"

#include "game/core/EffectParticles.h"

void EffectBase::Initialize() {
    // Cleared first, so a repeated call keeps no stale pointer.
    ParticleSystem = nullptr;
    for (auto& c : gameObject().components())
        if (auto* p = dynamic_cast<EffectParticles*>(c.get())) {
            ParticleSystem = p;
            break;
        }
    if (ParticleSystem) Duration = ParticleSystem->StartLifetimeMultiplier();
}
