#include "game/texts/LanguagePopup.h"

#include "engine/scene/GameObject.h"
#include "game/texts/LanguageManager.h"

void LanguagePopup::OnLanguageButtonClick(int index) {
    if (index < 0 || index >= static_cast<int>(languageArray.size())) return;
    LanguageManager* manager = LanguageManager::Instance();
    manager->Setup(languageArray[static_cast<size_t>(index)]);
    manager->DoChangedText();
    manager->SetAchievementLanguage();
    manager->SetMapInfoLanguage();
    // The login record stores the recorded language, so English after a Japanese or
    // Chinese choice.
    LanguageListener::Of(world()).SaveLoginData();
    gameObject().SetActive(false);
}
