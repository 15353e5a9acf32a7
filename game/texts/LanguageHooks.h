#pragma once
#include <functional>

// Where a change of language reaches subsystems built on top of this one (achievement
// records, the home screen's map cards, the login record). Each owner installs its hook
// once, at start-up; a hook looks up what it needs itself and so captures nothing that can
// go away. An unset hook does nothing. Kept per World, so two devices never share them.
struct LanguageHooks {
    // Writes the achievement titles and descriptions into the achievement records,
    // normally by calling LanguageManager::SetAchievementLanguage(achievInfoList).
    std::function<void()> setAchievementLanguage;
    // Refreshes the "home" screen's map cards, when the scene has one.
    std::function<void()> setMapInfoLanguage;
    // Saves the login record with the current language and stores the preference
    // "Language".
    std::function<void()> saveLoginData;
};
