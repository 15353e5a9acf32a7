#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/texts/SystemLanguage.h"

// The lookup side of the language manager: the current language and, per table, a map
// from key to text in one column. A missing key never fails: UI and popup texts come back
// empty, item names come back as the name passed in, grades empty.
class LanguageTexts {
public:
    // Records the language (English or Korean; every other request records English) and
    // fills the popup, UI and item maps from the requested language's column.
    void Setup(SystemLanguage code);
    static bool IsUsedLanguage(SystemLanguage code);
    bool IsInit() const { return popupDic.has_value(); }

    SystemLanguage Language() const { return language_; }
    void SetLanguage(SystemLanguage code) { language_ = code; }

    std::string GetUIText(std::string_view key) const;
    std::string GetPopupText(std::string_view key) const;
    // The item table's text under "{CATEGORY}_NAME_{name}"; `category` is the number of an
    // item category (none 0, avatar 1, ball 2, driver 3, currency 4, golftee 5, time 6,
    // drop 7). Only the category is upper-cased.
    std::string GetItemDisplayName(std::string_view name, int category) const;
    // The item table's text under "GRADE_{GRADE}", e.g. "t1" -> "GRADE_T1".
    std::string GetItemGrade(std::string_view grade) const;

    // Cells by table position in the column `code` selects; empty past the table's end.
    static std::string GetPopupLanguage(SystemLanguage code, size_t index);
    static std::string GetUILanguage(SystemLanguage code, size_t index);
    static std::string GetItemLanguage(SystemLanguage code, size_t index);
    static std::string GetAchievTitleLanguage(SystemLanguage code, size_t index);
    static std::string GetAchievDescLanguage(SystemLanguage code, size_t index);

    // Upper-case enumerator name of an item category, or its number.
    static std::string CategoryName(int category);

    // The maps point into the compiled-in tables, which live for the whole run.
    using TextMap = std::unordered_map<std::string_view, std::string_view>;
    std::optional<TextMap> popupDic;
    std::optional<TextMap> uiDic;
    std::optional<TextMap> itemDic;

private:
    SystemLanguage language_ = SystemLanguage::English;
};
