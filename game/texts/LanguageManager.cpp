/*
 * Carries a change of language to the labels through the scene's ContextGroup, and to achievement
 * records and map cards through the world's LanguageListener. Setup has to run before
 * DoChangedText, because the labels read the language and maps it leaves behind.
 */
#include "game/texts/LanguageManager.h"

#include "engine/ui/Text.h"
#include "game/texts/ContextGroup.h"

void LanguageManager::Awake() {
    SingletonComponent<LanguageManager>::Awake();
    if (!isInstance) world().DontDestroyOnLoad(&gameObject());
}

void LanguageManager::SetAchievementLanguage() {
    LanguageListener::Of(world()).SetAchievementLanguage();
}

void LanguageManager::SetMapInfoLanguage() {
    LanguageListener::Of(world()).SetMapInfoLanguage();
}

void LanguageManager::AddContextGroup(ContextGroup* group) {
    contextGroup = group;
}

void LanguageManager::DoChangedText() {
    // The registered group goes away with its scene; the next scene's is found by tag.
    if (!contextGroup) {
        if (Engine::GameObject* tagged = world().FindWithTag("ContextGroup"))
            contextGroup = tagged->GetComponent<ContextGroup>();
    }
    // Tested again because the lookup may find no tagged object, or one without a ContextGroup.
    if (!contextGroup) {
        Engine::Debug::LogError("Null Reperence UI context group");
        return;
    }
    contextGroup->SetUIChanged();
}

void LanguageManager::SetItemLabel(Engine::Text* label, std::string_view name, int category) const {
    if (label) label->text = texts.GetItemDisplayName(name, category);
}
