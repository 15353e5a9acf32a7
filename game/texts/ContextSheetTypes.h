#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/core/Random.h"

// Row and table types of the compiled-in text tables. Rows point at string literals
// generated from content/texts, so a table costs no allocation and no start-up work.
namespace ContextSheetTypes {

// A row of the popup, UI or item table: a key and its text in each language
// (chinese is Simplified Chinese, taiwanese Traditional Chinese).
struct Popup {
    std::string_view key, english, korean, chinese, taiwanese, japanese;
};
struct UI {
    std::string_view key, english, korean, chinese, taiwanese, japanese;
};
struct Item {
    std::string_view key, english, korean, chinese, taiwanese, japanese;
};

// An achievement's title (Name) and description (Context) in each language.
struct Achievement {
    std::string_view key;
    std::string_view englishName, koreanName, chineseName, taiwaneseName, japaneseName;
    std::string_view englishContext, koreanContext, chineseContext, taiwaneseContext,
        japaneseContext;
};

// Fixed rows in table order, indexed from 0.
template <class Row>
class Sheet {
public:
    constexpr explicit Sheet(std::span<const Row> rows) : rows_(rows) {}

    constexpr size_t Length() const { return rows_.size(); }

    // The row at `index`; an index past the end gives an all-empty row instead of reading
    // outside the table.
    constexpr const Row& operator[](size_t index) const {
        return index < rows_.size() ? rows_[index] : empty_;
    }

    // The first row whose key equals `key` exactly, or none.
    constexpr const Row* Find(std::string_view key) const {
        for (const Row& row : rows_)
            if (row.key == key) return &row;
        return nullptr;
    }
    constexpr bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

    constexpr std::span<const Row> ToArray() const { return rows_; }

    // A row at a uniformly drawn position.
    const Row& Random(Engine::Random& random) const {
        return (*this)[static_cast<size_t>(random.Range(0, static_cast<int>(rows_.size())))];
    }

    constexpr auto begin() const { return rows_.begin(); }
    constexpr auto end() const { return rows_.end(); }

private:
    std::span<const Row> rows_;
    static constexpr Row empty_{};
};

using SheetPopup = Sheet<Popup>;
using SheetUI = Sheet<UI>;
using SheetAchievement = Sheet<Achievement>;
using SheetItem = Sheet<Item>;

}  // namespace ContextSheetTypes
