/*
 * Shows scene effects by id and hides them again through one queue. Start collects and hides the
 * effects, Show activates one and appends it to deleteEffects, and a single coroutine works that
 * queue from the front. bLoop tells Show whether the coroutine is already running.
 */
#include "game/core/EffectManager.h"

#include <algorithm>

namespace Vantor {

void EffectManager::Start() {
    for (EffectBase* e : world().FindObjectsOfType<EffectBase>()) {
        // Effects the scene has already listed are not added twice, but they are still initialised
        // and hidden.
        bool known = std::any_of(effects.begin(), effects.end(),
                                 [&](const Engine::Ref<EffectBase>& r) { return r.Get() == e; });
        if (!known) effects.emplace_back(e);
        e->Initialize();
        e->gameObject().SetActive(false);
    }
}

EffectBase* EffectManager::GetParticle(const std::string& id) {
    for (const auto& e : effects)
        if (e && e->id == id) return e.Get();
    Engine::Debug::LogError(gameObject().name + " : Find not '" + id + "' effect class");
    return nullptr;
}

EffectBase* EffectManager::Show(const std::string& id) {
    EffectBase* effect = GetParticle(id);
    if (!effect || effect->gameObject().activeSelf()) return nullptr;
    effect->gameObject().SetActive(true);
    deleteEffects.emplace_back(effect);
    // A second routine would work the same queue, so a running one just picks up the new entry.
    if (!bLoop) StartCoroutine(WaitForEnable());
    return effect;
}

void EffectManager::AddEffect(EffectBase* newEffect) {
    if (newEffect) effects.emplace_back(newEffect);
}

Engine::Routine EffectManager::WaitForEnable() {
    bLoop = true;
    while (!deleteEffects.empty()) {
        // Durations add up: effects of 2 s and 3 s shown together disappear after 2 s and 5 s.
        Engine::Ref<EffectBase> first = deleteEffects.front();
        co_await Engine::WaitForSeconds{first ? first->Duration : 0.f};
        if (first) first->gameObject().SetActive(false);
        if (!deleteEffects.empty()) deleteEffects.erase(deleteEffects.begin());
    }
    bLoop = false;
}

}  // namespace Vantor
