#pragma once

// A particle system as the effects read it; a component of the effect's
// object derives from this until the engine's particles land.
class ParticleSystemSeam {
public:
    virtual ~ParticleSystemSeam() = default;
    virtual float StartLifetimeMultiplier() const = 0;
};
