/*
 * Turns a worksheet's cell feed into table rows. Parse cuts the JSON out of its wrapping, places
 * the cells in a grid by address and drops rows that do not count. The first row kept is the
 * header and decides which columns are read from the rows below it. One malformed cell fails the
 * whole feed with a message and no rows, so a caller does not get part of a table.
 */
#include "game/tables/SheetFeed.h"

#include <map>
#include <optional>

#include "engine/json/JsonValue.h"
#include "game/tables/SheetCells.h"

namespace {

SheetFeed::Result Fail(std::string error) {
    SheetFeed::Result r;
    r.error = std::move(error);
    return r;
}

}  // namespace

std::string_view SheetFeed::GetJson(std::string_view text) {
    size_t first = text.find('{');
    size_t last = text.rfind('}');
    if (first == std::string_view::npos || last == std::string_view::npos || last < first)
        return text;
    return text.substr(first, last - first + 1);
}

SheetFeed::Result SheetFeed::Parse(std::string_view text, size_t fieldCount) {
    std::string jsonError;
    std::optional<Engine::JsonValue> root = Engine::JsonValue::Parse(GetJson(text), &jsonError);
    if (!root) return Fail("feed is not JSON: " + jsonError);
    const Engine::JsonValue* entry = nullptr;
    if (const Engine::JsonValue* feed = root->Find("feed")) entry = feed->Find("entry");
    if (!entry || !entry->IsArray()) return Fail("feed has no feed.entry list");

    // Sparse grid: row -> column -> text. Rows and columns in address order.
    std::map<int, std::map<int, std::string>> grid;
    for (const Engine::JsonValue& cell : entry->Elements()) {
        const Engine::JsonValue& title = cell["title"]["$t"];
        const Engine::JsonValue& content = cell["content"]["$t"];
        if (!title.IsString() || !content.IsString())
            return Fail("feed cell without address or text");
        auto address = SheetCells::GetColumnRow(title.StringRef());
        if (!address) return Fail("feed cell with a bad address: " + title.StringRef());
        // Cells may arrive in any order, since the maps sort them; when an address occurs twice,
        // the later cell wins.
        grid[address->row][address->column] = content.StringRef();
    }

    // Rows: column A present, something in the row, not a "//" comment.
    std::vector<const std::map<int, std::string>*> kept;
    for (const auto& [row, cells] : grid) {
        auto a = cells.find(0);
        if (a == cells.end() || a->second.starts_with("//")) continue;
        bool empty = true;
        for (const auto& [column, cellText] : cells)
            if (!cellText.empty()) empty = false;
        if (!empty) kept.push_back(&cells);
    }
    if (kept.empty()) return Fail("feed has no header row");

    // Columns: a header cell present and not a "//" comment; matched to the
    // fields by position.
    std::vector<int> columns;
    for (const auto& [column, header] : *kept[0])
        if (!header.starts_with("//")) columns.push_back(column);
    // Spare columns on the right are ignored, but too few must stop here, because the loop below
    // indexes `columns` up to fieldCount. With headers in A and C and a "//" header in B,
    // `columns` is {0, 2} and the second field reads column C.
    if (columns.size() < fieldCount)
        return Fail("feed has " + std::to_string(columns.size()) + " columns, the table needs " +
                    std::to_string(fieldCount));

    Result result;
    result.ok = true;
    // Starts after the header, so a feed with a header alone succeeds with no rows.
    for (size_t r = 1; r < kept.size(); ++r) {
        // Filled with empty strings first, so a cell the feed leaves out stays empty and the row
        // keeps its full width.
        std::vector<std::string> cells(fieldCount);
        for (size_t k = 0; k < fieldCount; ++k) {
            auto it = kept[r]->find(columns[k]);
            if (it != kept[r]->end()) cells[k] = it->second;
        }
        result.rows.push_back(std::move(cells));
    }
    return result;
}
