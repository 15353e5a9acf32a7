#pragma once

// The particle system of an effect's object as the effect reads it. No engine
// component implements it yet: an effect without one keeps its set duration.
class EffectParticles {
public:
    virtual ~EffectParticles() = default;
    virtual float StartLifetimeMultiplier() const = 0;
    // How long the system emits.
    virtual float Duration() const { return 0; }
};
