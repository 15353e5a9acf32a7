#include "game/texts/ContextComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/LanguageManager.h"

void ContextComponent::FinishClone(const ContextComponent& original) {
    if (Engine::Text* label = original.text.Get())
        if (&label->gameObject() != &original.gameObject()) text = label;
}

void ContextComponent::OnEnable() {
    if (!isEnabledChanged) return;
    if (!text) text = GetComponent<Engine::Text>();
    if (!text) return;
    LanguageManager* manager = LanguageManager::Instance();
    std::string shown = text->text;
    if (!id.empty()) {
        std::string looked = manager->GetUIText(id);
        if (!looked.empty()) shown = looked;
    }
    SetText(shown, manager->Language());
}

void ContextComponent::SetText(const std::string& newText, SystemLanguage code) {
    if (!text) text = GetComponent<Engine::Text>();
    if (!newText.empty()) {
        if (text) text->text = newText;
    } else if (gameObject().name == "CardCell_Title") {
        // Card titles are always keyed; an empty one means a key is missing.
        Engine::Debug::LogError(SystemLanguageName(code));
    }
    if (text) ApplyLook(code);
}

void ContextComponent::Setup(SystemLanguage code) {
    if (text) ApplyLook(code);
}

void ContextComponent::ApplyLook(SystemLanguage code) {
    Engine::Text& label = *text;
    std::optional<size_t> matched;
    for (size_t i = 0; i < textInfoList.size(); ++i) {
        TextInfo& info = textInfoList[i];
        // The authored look of the label is its English look: the first English entry
        // takes whatever it leaves unset from the label, once.
        if (!isInit && info.language == SystemLanguage::English) {
            isInit = true;
            if (!info.font) info.font = label.font;
            if (info.fontSize == 0) info.fontSize = label.fontSize;
        }
        if (info.language == code) {
            matched = i;
            break;
        }
    }
    if (!matched) return;
    const TextInfo& info = textInfoList[*matched];
    if (info.font) label.font = info.font;
    if (info.fontSize > 0) label.fontSize = info.fontSize;
    // A look without an authored position leaves the label where it is.
    if (changePos && *matched < pos.size())
        if (Engine::RectTransform* rect = label.rectTransform())
            rect->SetAnchoredPosition(pos[*matched]);
}
