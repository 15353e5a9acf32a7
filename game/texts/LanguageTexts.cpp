/*
 * Answers text lookups from the compiled-in sheets in two ways. Setup copies one language column
 * of the popup, UI and item sheets into maps, which the lookups by key then read. The static
 * lookups by index go straight to the sheets, take the language as an argument and need no Setup.
 * Achievements have no map and are reached by index only.
 */
#include "game/texts/LanguageTexts.h"

#include "game/texts/ContextSheet.h"
#include "game/texts/TextColumn.h"

namespace {

template <class SheetT>
void Fill(std::optional<LanguageTexts::TextMap>& map, const SheetT& sheet, TextColumn column) {
    // Cleared in place rather than replaced, so a second Setup keeps the buckets.
    if (!map) map.emplace();
    map->clear();
    map->reserve(sheet.Length());
    // A repeated key keeps its first row, since emplace does not overwrite; Sheet::Find picks the
    // same one.
    for (const auto& row : sheet) map->emplace(row.key, CellOf(row, column));
}

// Returns an empty string alike for an unfilled map, an unknown key and an empty cell, so callers
// cannot tell these apart.
std::string Lookup(const std::optional<LanguageTexts::TextMap>& map, std::string_view key) {
    if (!map) return {};
    auto it = map->find(key);
    return it == map->end() ? std::string() : std::string(it->second);
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    // Changes only a to z, whatever the locale, and so leaves the bytes of multi-byte UTF-8
    // characters intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

void LanguageTexts::Setup(SystemLanguage code) {
    language_ = IsUsedLanguage(code) ? code : SystemLanguage::English;
    // The maps follow the requested language, not the recorded one: a Japanese request
    // shows Japanese texts while English is what gets recorded and stored.
    TextColumn column = ColumnFor(code);
    Fill(popupDic, ContextSheet::popup, column);
    Fill(uiDic, ContextSheet::uI, column);
    Fill(itemDic, ContextSheet::item, column);
}

bool LanguageTexts::IsUsedLanguage(SystemLanguage code) {
    return code == SystemLanguage::English || code == SystemLanguage::Korean;
}

std::string LanguageTexts::GetUIText(std::string_view key) const {
    return Lookup(uiDic, key);
}

std::string LanguageTexts::GetPopupText(std::string_view key) const {
    return Lookup(popupDic, key);
}

std::string LanguageTexts::CategoryName(int category) {
    static const char* const names[] = {"NONE",     "AVATAR",  "BALL", "DRIVER",
                                        "CURRENCY", "GOLFTEE", "TIME", "DROP"};
    // A number outside the list becomes its own digits: 3 gives "DRIVER", 9 gives "9".
    if (category >= 0 && category < static_cast<int>(std::size(names))) return names[category];
    return std::to_string(category);
}

std::string LanguageTexts::GetItemDisplayName(std::string_view name, int category) const {
    // Before the first Setup the name itself is the answer.
    if (!itemDic) return std::string(name);
    // Category 3 with the name "x" looks up "DRIVER_NAME_x"; the name's case is kept, unlike that
    // of a grade.
    std::string key = CategoryName(category) + "_NAME_" + std::string(name);
    auto it = itemDic->find(key);
    // An empty cell is an answer too: it does not fall back to the name.
    return it == itemDic->end() ? std::string(name) : std::string(it->second);
}

std::string LanguageTexts::GetItemGrade(std::string_view grade) const {
    if (grade.empty()) return {};
    // Both "rare" and "Rare" look up "GRADE_RARE". An unknown grade gives an empty string, not the
    // grade itself.
    return Lookup(itemDic, "GRADE_" + UpperAscii(grade));
}

std::string LanguageTexts::GetPopupLanguage(SystemLanguage code, size_t index) {
    // An index past the end reads the sheet's all-empty row. The column follows the language
    // passed in, even one that Setup would record as English.
    return std::string(CellOf(ContextSheet::popup[index], ColumnFor(code)));
}

std::string LanguageTexts::GetUILanguage(SystemLanguage code, size_t index) {
    return std::string(CellOf(ContextSheet::uI[index], ColumnFor(code)));
}

std::string LanguageTexts::GetItemLanguage(SystemLanguage code, size_t index) {
    return std::string(CellOf(ContextSheet::item[index], ColumnFor(code)));
}

std::string LanguageTexts::GetAchievTitleLanguage(SystemLanguage code, size_t index) {
    return std::string(TitleOf(ContextSheet::achievement[index], ColumnFor(code)));
}

std::string LanguageTexts::GetAchievDescLanguage(SystemLanguage code, size_t index) {
    return std::string(DescOf(ContextSheet::achievement[index], ColumnFor(code)));
}
