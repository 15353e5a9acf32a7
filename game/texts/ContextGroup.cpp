#include "game/texts/ContextGroup.h"

#include "game/texts/ContextComponent.h"
#include "game/texts/LanguageManager.h"

void ContextGroup::Start() {
    LanguageManager::Instance()->contextGroup = this;
}

void ContextGroup::SetUIChanged() {
    LanguageManager* manager = LanguageManager::Instance();
    SystemLanguage language = manager->Language();
    for (const auto& entry : contextCompList) {
        // A label destroyed with its object reads as empty and is skipped.
        if (ContextComponent* label = entry.Get())
            label->SetText(manager->GetUIText(label->id), language);
    }
    if (!onChanged.Empty()) onChanged.Invoke();
}
