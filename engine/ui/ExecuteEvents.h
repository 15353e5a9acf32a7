#pragma once
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Sends one pointer event to the handlers of an object.
namespace ExecuteEvents {

// The components of `g` that handle H and are active and enabled.
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOf(GameObject& g) {
    std::vector<std::pair<Ref<Component>, H*>> out;
    if (!g.activeInHierarchy()) return out;
    for (auto& c : g.components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->enabled()) out.push_back({c.get(), h});
    return out;
}

// Calls `fn` on every handler of `g`; true when there was one.
template <class H>
bool Execute(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!g) return false;
    auto handlers = HandlersOf<H>(*g);
    for (auto& [ref, h] : handlers)
        if (ref) (h->*fn)(e);  // skip one destroyed by an earlier handler
    return !handlers.empty();
}

// The nearest object from `g` upwards with a handler of H.
template <class H>
GameObject* GetEventHandler(GameObject* g) {
    for (; g; g = g->parent())
        if (!HandlersOf<H>(*g).empty()) return g;
    return nullptr;
}

// Execute on the nearest object upwards that handles H; returns it.
template <class H>
GameObject* ExecuteHierarchy(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(g);
    if (target) Execute<H>(target, e, fn);
    return target;
}

}  // namespace ExecuteEvents
}  // namespace Engine
