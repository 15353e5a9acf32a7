#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Text;
}

namespace Vantor::UI {

// A random tip each time the label shows: one of the texts "TIP_1" to "TIP_20".
class UITip : public Engine::Component {
public:
    static constexpr int TipCount = 20;
    Engine::Ref<Engine::Text> text;

    void OnEnable() override;
    // A label built after the tip was added (its text set later) gets its first tip here.
    void Start() override;

private:
    void Pick(int n);
};

}  // namespace Vantor::UI
