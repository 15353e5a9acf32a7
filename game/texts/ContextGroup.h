#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class ContextComponent;

// The labels of one scene that a change of language relabels together. One per scene, on
// the object tagged "ContextGroup".
class ContextGroup : public Engine::Component {
public:
    // Registers with the language manager; the group that starts last wins.
    void Start() override;

    // Gives every listed label the UI text of its key and the look of the current
    // language, inactive labels included, then raises `onChanged`.
    void SetUIChanged();

    std::vector<Engine::Ref<ContextComponent>> contextCompList;
    Engine::Event<> onChanged;  // raised after each relabel
    bool isMain = false;
};
