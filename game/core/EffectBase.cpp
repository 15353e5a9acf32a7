#include "game/core/EffectBase.h"

#include "game/core/ParticleSystemSeam.h"

void EffectBase::Initialize() {
    ParticleSystem = nullptr;
    for (auto& c : gameObject().components())
        if (auto* p = dynamic_cast<ParticleSystemSeam*>(c.get())) {
            ParticleSystem = p;
            break;
        }
    if (ParticleSystem) Duration = ParticleSystem->StartLifetimeMultiplier();
}
