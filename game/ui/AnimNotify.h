#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

// Relays an animation's events to the actions its screen set up; an event
// without an action is ignored.
class AnimNotify : public Engine::Component {
public:
    std::vector<std::function<void()>> listOnEvent;

    void Setup(std::function<void()> onAction0) { listOnEvent = {std::move(onAction0)}; }
    void Setup(std::function<void()> onAction0, std::function<void()> onAction1) {
        listOnEvent = {std::move(onAction0), std::move(onAction1)};
    }
    void Setup(std::vector<std::function<void()>> listOnAction) {
        listOnEvent = std::move(listOnAction);
    }
    void OnAnimEvent() { OnAnimNotify(0); }
    void OnAnimEvent2() { OnAnimNotify(1); }
    void OnAnimEvent3() { OnAnimNotify(2); }
    void OnAnimNotify(int index) {
        if (index < 0 || static_cast<size_t>(index) >= listOnEvent.size()) return;
        if (auto action = listOnEvent[static_cast<size_t>(index)]) action();
    }
};

