/*
 * Maps template names to builder functions, one set per World, and runs a builder each time an
 * instance is asked for.
 */
#include "game/kez/KezTemplates.h"

#include "engine/scene/World.h"
#include "game/kez/KezPopupLayout.h"

namespace Kez {

KezTemplates& KezTemplates::Of(Engine::World& world) {
    KezTemplates& templates = world.Statics<KezTemplates>();
    if (!templates.defaultsAdded_) {
        // The flag, not an empty map, marks the defaults as added, so a default removed or
        // replaced through Register is not put back by the next call.
        templates.defaultsAdded_ = true;
        templates.builders_[NotiPopupName] = &KezPopupLayout::BuildNotiPopup;
        templates.builders_[TwoButtonPopupName] = &KezPopupLayout::BuildTwoButtonPopup;
    }
    return templates;
}

void KezTemplates::Register(const std::string& name, Builder builder) {
    if (builder)
        builders_[name] = std::move(builder);
    else
        builders_.erase(name);
}

bool KezTemplates::Has(const std::string& name) const {
    return builders_.count(name) > 0;
}

Engine::GameObject* KezTemplates::Instantiate(Engine::World& world, const std::string& name) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        world.log.Error("resource template not found : " + name);
        return nullptr;
    }
    Engine::GameObject* instance = it->second(world);
    // The null is still returned after the log line, so callers must check the result.
    if (!instance) world.log.Error("resource template made nothing : " + name);
    return instance;
}

}  // namespace Kez
