#pragma once
#include <string_view>

#include "game/texts/ContextSheetTypes.h"
#include "game/texts/SystemLanguage.h"

// Which column of the text tables a language reads. Every lookup goes through this one
// rule, so the popup, UI, item and achievement tables can never disagree.
enum class TextColumn { English, Korean, Chinese, Taiwanese, Japanese };

constexpr TextColumn ColumnFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return TextColumn::Chinese;
        case SystemLanguage::ChineseTraditional:
            return TextColumn::Taiwanese;
        case SystemLanguage::Japanese:
            return TextColumn::Japanese;
        case SystemLanguage::Korean:
            return TextColumn::Korean;
        default:
            return TextColumn::English;
    }
}

// The cell of a popup, UI or item row in a column.
template <class Row>
constexpr std::string_view CellOf(const Row& row, TextColumn column) {
    switch (column) {
        case TextColumn::Korean:
            return row.korean;
        case TextColumn::Chinese:
            return row.chinese;
        case TextColumn::Taiwanese:
            return row.taiwanese;
        case TextColumn::Japanese:
            return row.japanese;
        default:
            return row.english;
    }
}

// An achievement's title and description in a column.
constexpr std::string_view TitleOf(const ContextSheetTypes::Achievement& row, TextColumn column) {
    switch (column) {
        case TextColumn::Korean:
            return row.koreanName;
        case TextColumn::Chinese:
            return row.chineseName;
        case TextColumn::Taiwanese:
            return row.taiwaneseName;
        case TextColumn::Japanese:
            return row.japaneseName;
        default:
            return row.englishName;
    }
}
constexpr std::string_view DescOf(const ContextSheetTypes::Achievement& row, TextColumn column) {
    switch (column) {
        case TextColumn::Korean:
            return row.koreanContext;
        case TextColumn::Chinese:
            return row.chineseContext;
        case TextColumn::Taiwanese:
            return row.taiwaneseContext;
        case TextColumn::Japanese:
            return row.japaneseContext;
        default:
            return row.englishContext;
    }
}
