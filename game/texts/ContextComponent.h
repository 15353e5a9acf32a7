#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/texts/SystemLanguage.h"
#include "game/texts/TextInfo.h"

namespace Engine {
class Text;
}

// Sits on a label: shows the UI text of its key and gives the label the font, size and
// position authored for the current language.
class ContextComponent : public Engine::Cloneable<ContextComponent> {
public:
    ContextComponent() = default;

    // Relabels when enabled and `isEnabledChanged` is set.
    void OnEnable() override;

    // A non-empty `text` replaces the label's text (an empty one leaves it), then the look
    // for `code` is applied.
    void SetText(const std::string& text, SystemLanguage code);
    // Applies the look for `code` without touching the text; nothing without a label.
    void Setup(SystemLanguage code);

    std::string id;                      // key in the UI table; empty: the text is not looked up
    Engine::Ref<Engine::Text> text;      // unset: the text element on this object
    std::vector<TextInfo> textInfoList;  // the first entry of a language is the one used
    bool isInit = false;                 // the English entry has been completed from the label
    bool isEnabledChanged = true;
    bool changePos = false;
    std::vector<Engine::Vector2> pos;  // anchored position per textInfoList entry

private:
    void ApplyLook(SystemLanguage code);

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<ContextComponent>(
        &ContextComponent::id, &ContextComponent::textInfoList, &ContextComponent::isInit,
        &ContextComponent::isEnabledChanged, &ContextComponent::changePos, &ContextComponent::pos);
    // A label elsewhere is still the same label; the original's own is not ours.
    void FinishClone(const ContextComponent& original);
};
