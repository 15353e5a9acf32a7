#pragma once
#include "engine/core/Event.h"

namespace Engine {

// The callback list of a UI element. A copy made by Instantiate starts with no
// listeners: the originals belong to the template's own owners.
template <class... Args>
class Listeners : public Event<Args...> {
public:
    Listeners() = default;
    Listeners(const Listeners&) : Event<Args...>() {}
    Listeners& operator=(const Listeners&) { return *this; }
};

}  // namespace Engine
