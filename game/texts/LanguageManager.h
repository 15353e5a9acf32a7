#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Object.h"
#include "game/core/SingletonComponent.h"
#include "game/texts/LanguageListener.h"
#include "game/texts/LanguageTexts.h"
#include "game/texts/SystemLanguage.h"

class ContextGroup;
namespace Engine {
class Text;
}

// Holds the language chosen for the run and answers every text lookup by key. Lives for
// the whole run: its scene object is kept across scene loads.
class LanguageManager : public SingletonComponent<LanguageManager> {
public:
    void Awake() override;

    // Records the language and rebuilds the popup, UI and item maps (see LanguageTexts).
    void Setup(SystemLanguage code) { texts.Setup(code); }
    static bool IsUsedLanguage(SystemLanguage code) { return LanguageTexts::IsUsedLanguage(code); }
    bool IsInit() const { return texts.IsInit(); }

    // The current language: English or Korean once Setup has run.
    SystemLanguage Language() const { return texts.Language(); }
    void SetLanguage(SystemLanguage code) { texts.SetLanguage(code); }

    std::string GetUIText(std::string_view key) const { return texts.GetUIText(key); }
    std::string GetPopupText(std::string_view key) const { return texts.GetPopupText(key); }
    // `category` is an item category enumeration (none 0 ... drop 7) or its number.
    template <class Category>
    std::string GetItemDisplayName(std::string_view name, Category category) const {
        return texts.GetItemDisplayName(name, static_cast<int>(category));
    }
    // Sets the label's text to the item's display name; nothing without a label.
    template <class Category>
    void SetControlItemDisplayName(Engine::Text* label, std::string_view name,
                                   Category category) const {
        SetItemLabel(label, name, static_cast<int>(category));
    }
    std::string GetItemGrade(std::string_view grade) const { return texts.GetItemGrade(grade); }

    static std::string GetPopupLanguage(SystemLanguage code, size_t index) {
        return LanguageTexts::GetPopupLanguage(code, index);
    }
    static std::string GetUILanguage(SystemLanguage code, size_t index) {
        return LanguageTexts::GetUILanguage(code, index);
    }
    static std::string GetItemLanguage(SystemLanguage code, size_t index) {
        return LanguageTexts::GetItemLanguage(code, index);
    }
    static std::string GetAchievTitleLanguage(SystemLanguage code, size_t index) {
        return LanguageTexts::GetAchievTitleLanguage(code, index);
    }
    static std::string GetAchievDescLanguage(SystemLanguage code, size_t index) {
        return LanguageTexts::GetAchievDescLanguage(code, index);
    }

    // Writes titles and descriptions into the achievement records (LanguageListener).
    void SetAchievementLanguage();
    // Record i takes achievement row i in the current language, whatever its name; a
    // hidden record keeps its texts and does not shift the rows of those after it.
    // Records need `isHide`, `uiTitle` and `desc`.
    template <class Records>
    void SetAchievementLanguage(Records& achievInfoList) const {
        const size_t count = std::size(achievInfoList);
        size_t i = 0;
        for (auto it = std::begin(achievInfoList); i < count; ++it, ++i) {
            if (it->isHide) continue;
            it->uiTitle = GetAchievTitleLanguage(Language(), i);
            it->desc = GetAchievDescLanguage(Language(), i);
        }
    }
    // Refreshes the home screen's map cards (LanguageListener).
    void SetMapInfoLanguage();
    // Relabels the current scene's label group.
    void DoChangedText();
    void AddContextGroup(ContextGroup* group);

    // The label group of the current scene; set by the group when it starts.
    Engine::Ref<ContextGroup> contextGroup;
    LanguageTexts texts;

private:
    void SetItemLabel(Engine::Text* label, std::string_view name, int category) const;
};
