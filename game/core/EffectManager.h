#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/EffectBase.h"
#include "game/core/SingletonComponent.h"

namespace Vantor {

// Keeps the particle effects of a scene by id, shows one on request and
// hides the shown ones one after another, each its own duration after the
// previous one was hidden.
class EffectManager : public SingletonComponent<EffectManager> {
public:
    std::vector<Engine::Ref<EffectBase>> effects;
    std::vector<Engine::Ref<EffectBase>> deleteEffects;  // shown, waiting to be hidden
    bool bLoop = false;                                  // the hiding routine runs

    // Takes every active effect of the scene, initialises and hides it.
    void Start() override;
    // A routine stopped with the object starts again at the next Show.
    void OnDisable() override { bLoop = false; }
    // The shown effect, or none when the id is unknown or it is still shown.
    EffectBase* Show(const std::string& id);
    EffectBase* GetParticle(const std::string& id);
    void AddEffect(EffectBase* newEffect);
    Engine::Routine WaitForEnable();
};

}  // namespace Vantor
