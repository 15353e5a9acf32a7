/*
 * Caches a screen's rectangle, starts it as hidden and reruns enable handlers to refresh it.
 */
#include "game/core/UIBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::UI {

void UIBase::Initialize() {
    rectTr_ = GetComponent<Engine::RectTransform>();
    displayed_ = false;
}

void UIBase::Setup() {
    for (Engine::Component* c : gameObject().GetComponentsInChildren<Engine::Component>(false))
        if (c->enabled()) c->OnEnable();
}

Engine::RectTransform* UIBase::RectTr() {
    // Looked up again while the cache is empty, so it also works before Initialize.
    if (!rectTr_) rectTr_ = GetComponent<Engine::RectTransform>();
    return rectTr_.Get();
}

}  // namespace Vantor::UI
