#pragma once
#include "services/common/Registered.h"

// What the language manager asks of the subsystems above it when the player picks a
// language: the achievement records, the home screen's map cards and the login record.
// No class implements it yet; without one a change of language reaches only the labels.
class LanguageListener : public Services::Registered<LanguageListener> {
public:
    static constexpr const char* NotAvailable =
        "[LanguageListener] not available: a change of language reaches only the labels";
    virtual ~LanguageListener() = default;

    // Writes the achievement titles and descriptions into the achievement records,
    // normally by calling LanguageManager::SetAchievementLanguage(achievInfoList).
    virtual void SetAchievementLanguage() {}
    // Refreshes the "home" screen's map cards, when the scene has one.
    virtual void SetMapInfoLanguage() {}
    // Saves the login record with the current language and stores the preference
    // "Language".
    virtual void SaveLoginData() {}
};
