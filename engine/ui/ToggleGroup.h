#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on.
class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    // Switches every other toggle of the group off (with their notices when
    // `notify`).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    ToggleGroup() = default;

private:
    std::vector<Toggle*> toggles_;  // registered while enabled

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = SceneFields<ToggleGroup>(&ToggleGroup::allowSwitchOff);
};

}  // namespace Engine
