/*
 * Turns feed text or cache text into typed rows and serves them by position. A Row describes
 * itself through Fields(), which hands each field to a visitor: FieldCounter gets the column count
 * from it, and CellReader fills the fields from one feed row in the same order. ParseLoaded and
 * ReadCache build a separate vector and move it into _rows only once the whole text is accepted,
 * so a failed load keeps the old rows. References to single rows end when _rows is replaced.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "game/core/JsonHelper.h"
#include "game/tables/SheetCells.h"
#include "game/tables/SheetFeed.h"
#include "game/tables/SheetTableBase.h"

namespace SheetTableDetail {

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// Finds an enum value by name, then by number. The position in SheetEnumNames is the value, so the
// enum must count up from 0 without gaps. With the names None and Rare, both "Rare" and "1" give
// 1, while "2" is refused and leaves `out` alone.
template <class E>
bool LookUpEnum(const std::string& name, E& out) {
    // The unqualified call is resolved by the enum's own namespace, so each enum type brings its
    // own name list.
    auto names = SheetEnumNames(E{});
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // A value's number names it too.
    if (auto n = SheetCells::TryParseInt(name);
        n && *n >= 0 && static_cast<size_t>(*n) < names.size()) {
        out = static_cast<E>(*n);
        return true;
    }
    return false;
}

// Converts cell k into field k, by the field's type.
struct CellReader {
    const std::vector<std::string>& cells;
    size_t k = 0;
    bool ok = true;
    std::string error;

    template <class F>
    void operator()(std::string_view field, F& f) {
        // The index is not checked: `cells` needs at least as many entries as Fields() visits. It
        // moves on for each field, which ties cell order to field order.
        const std::string& cell = cells[k++];
        // After the first failure the remaining fields are passed over, so the error names the
        // first bad column.
        if (!ok) return;
        if (!Convert(cell, f)) {
            ok = false;
            error = "column " + std::string(field) + ": no value named '" + cell + "'";
        }
    }

    // Numbers and text always count as converted; only an unknown enum name can reject a row.
    static bool Convert(const std::string& cell, int& f) {
        f = SheetCells::ParseInt(cell);
        return true;
    }
    static bool Convert(const std::string& cell, float& f) {
        f = SheetCells::ParseFloat(cell);
        return true;
    }
    static bool Convert(const std::string& cell, std::string& f) {
        f = SheetCells::ConvertString(cell);
        return true;
    }
    template <class E>
    requires std::is_enum_v<E>
    static bool Convert(const std::string& cell, E& f) {
        std::string name = SheetCells::GetCamelCase(cell);
        if (name.empty()) {
            f = E{};  // an empty cell is none
            return true;
        }
        return LookUpEnum(name, f);
    }
    // A list may be left half filled when a piece has no enum value; ParseLoaded then drops the
    // whole row with it.
    template <class E>
    static bool Convert(const std::string& cell, std::vector<E>& f) {
        f.clear();
        if constexpr (std::is_enum_v<E>) {
            for (const std::string& piece : SheetCells::EnumPieces(cell)) {
                E e{};
                if (!LookUpEnum(piece, e)) return false;
                f.push_back(e);
            }
        } else {
            std::string clean = SheetCells::CleanString(cell);
            // An empty cell means an empty list, not a list with one empty piece.
            if (clean.empty()) return true;
            for (const std::string& piece : SheetCells::Split(clean)) {
                if constexpr (std::is_same_v<E, int>)
                    f.push_back(SheetCells::ParseInt(piece));
                else if constexpr (std::is_same_v<E, float>)
                    f.push_back(SheetCells::ParseFloat(piece));
                else
                    f.push_back(piece);
            }
        }
        return true;
    }
};

struct FieldCounter {
    size_t count = 0;
    template <class F>
    void operator()(std::string_view, F&) {
        ++count;
    }
};

}  // namespace SheetTableDetail

// A generated table with rows of type Row (a record with Fields()). The
// derived table supplies its identity and compiled rows.
template <class Row>
class SheetTable : public SheetTableBase {
public:
    using RowType = Row;

    // Starts before the first row, so MoveNext has to come before Current; until then Current
    // gives the empty row. With three rows idx runs 0, 1, 2 and the fourth MoveNext returns false.
    // The length is read on each step, so rows replaced midway change where it stops. The table
    // must outlive it.
    class SheetEnumerator {
    public:
        explicit SheetEnumerator(const SheetTable* table) : t(table) {}
        bool MoveNext() {
            if (idx >= t->Length() - 1) return false;
            ++idx;
            return true;
        }
        const Row& Current() const { return t->Item(idx); }
        void Reset() { idx = -1; }

        int idx = -1;
        const SheetTable* t;
    };

    // A separate call, because a base constructor can't reach the derived BuildRows. Until this or
    // a load has run, the table is empty.
    void Init() { _rows = BuildRows(); }
    int Length() const { return static_cast<int>(_rows.size()); }
    // Out of range gives an empty row rather than undefined behaviour.
    const Row& Item(int index) const {
        static const Row empty{};
        if (index < 0 || index >= Length()) return empty;
        return _rows[static_cast<size_t>(index)];
    }
    // The table's own rows, not a copy.
    std::vector<Row>& ToArray() { return _rows; }
    const std::vector<Row>& ToArray() const { return _rows; }
    // A row at a uniformly drawn position (row 0 included), from the current
    // World's random source.
    const Row& Random() const;
    SheetEnumerator GetEnumerator() const { return SheetEnumerator(this); }
    auto begin() const { return _rows.begin(); }
    auto end() const { return _rows.end(); }

    static size_t FieldCount() {
        // The row exists just so that Fields() has something to visit; its values are not used.
        Row r{};
        SheetTableDetail::FieldCounter c;
        r.Fields(c);
        return c.count;
    }

    bool ParseLoaded(const std::string& text, std::string* error) override;

protected:
    virtual std::vector<Row> BuildRows() const = 0;
    std::string CacheText() const override { return JsonHelper::ToJson(_rows, true); }
    bool ReadCache(const std::string& text, std::string* error) override;

    std::vector<Row> _rows;
};

// Kept out of line so the header does not pull in the World.
const Engine::JsonValue* SheetCacheItems(const std::string& text, Engine::JsonValue& holder,
                                         std::string* error);
int SheetRandomIndex(int length);
void SheetRowMismatch(int loaded, int compiled);

template <class Row>
const Row& SheetTable<Row>::Random() const {
    // For an empty table the index is 0, which Item answers with the empty row.
    return Item(SheetRandomIndex(Length()));
}

template <class Row>
bool SheetTable<Row>::ParseLoaded(const std::string& text, std::string* error) {
    size_t fields = FieldCount();
    SheetFeed::Result feed = SheetFeed::Parse(text, fields);
    if (!feed.ok) {
        if (error) *error = feed.error;
        return false;
    }
    std::vector<Row> rows;
    rows.reserve(feed.rows.size());
    for (size_t j = 0; j < feed.rows.size(); ++j) {
        Row row{};
        SheetTableDetail::CellReader reader{feed.rows[j]};
        row.Fields(reader);
        if (!reader.ok) {
            // Rows are counted from 0 here, so a bad cell in the third data row is reported as
            // "data row 2".
            if (error) *error = "data row " + std::to_string(j) + ", " + reader.error;
            return false;
        }
        rows.push_back(std::move(row));
    }
    int loaded = static_cast<int>(rows.size());
    // Length() still gives the old row count, so this has to come before the move. A different
    // count only warns; the new rows are used all the same.
    if (loaded != Length()) SheetRowMismatch(loaded, Length());
    // Same vector object either way, so holders of ToArray see the new rows.
    _rows = std::move(rows);
    return true;
}

template <class Row>
bool SheetTable<Row>::ReadCache(const std::string& text, std::string* error) {
    // Owns the parsed tree that `items` points into, so it has to live until the loop is done.
    Engine::JsonValue holder;
    const Engine::JsonValue* items = SheetCacheItems(text, holder, error);
    if (!items) return false;
    std::vector<Row> rows;
    rows.reserve(items->Size());
    for (const Engine::JsonValue& item : items->Elements()) {
        Row row{};
        // An element that is not an object becomes a default row, which keeps the later rows at
        // their positions.
        if (item.IsObject()) Engine::Json::FromValueOverwrite(item, row);
        rows.push_back(std::move(row));
    }
    _rows = std::move(rows);
    return true;
}
