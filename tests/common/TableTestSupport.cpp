/*
 * Turns the tab-separated tables of the content folder into the text of a spreadsheet cell feed,
 * going from file to addressed cells to JSON wrapped in a script call. Apart from that, StepUntil
 * runs a World until a condition holds or time runs out.
 */
#include "tests/common/TableTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/tables/SheetCells.h"
#include "tests/common/SourceTree.h"

namespace TableTest {

// A file that cannot be opened gives an empty string and no error, so a misspelt table name shows
// up as a table without cells.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string DataFile(const std::string& name) {
    return ReadFile((SourceContent() / "tables" / (name + ".tsv")).string());
}

std::vector<Cell> CellsFromTsv(const std::string& tsvText) {
    std::vector<Cell> cells;
    std::istringstream in(tsvText);
    std::string line;
    int row = 0;
    const auto& columns = SheetCells::ColumnNames();
    while (std::getline(in, line)) {
        // Counted before the line is read and for blank lines too, so rows start at 1 and match
        // the file's line numbers.
        ++row;
        size_t start = 0;
        size_t column = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            std::string text =
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            // Empty cells are skipped but still advance the column: with columns named A, B, C, a
            // second line holding x, two tabs and y gives A2 and C2. Text beyond the last named
            // column makes at() throw.
            if (!text.empty()) cells.emplace_back(columns.at(column) + std::to_string(row), text);
            if (tab == std::string::npos) break;
            start = tab + 1;
            ++column;
        }
    }
    return cells;
}

std::string FeedText(const std::vector<Cell>& cells) {
    Engine::JsonValue entry = Engine::JsonValue::MakeArray();
    for (const auto& [address, text] : cells) {
        Engine::JsonValue cell = Engine::JsonValue::MakeObject();
        Engine::JsonValue title = Engine::JsonValue::MakeObject();
        title.Set("$t", address);
        Engine::JsonValue content = Engine::JsonValue::MakeObject();
        content.Set("$t", text);
        content.Set("type", "text");
        cell.Set("title", std::move(title));
        cell.Set("content", std::move(content));
        entry.Push(std::move(cell));
    }
    Engine::JsonValue feed = Engine::JsonValue::MakeObject();
    feed.Set("entry", std::move(entry));
    Engine::JsonValue root = Engine::JsonValue::MakeObject();
    root.Set("version", "1.0");
    root.Set("feed", std::move(feed));
    // The JSON sits inside a call after a comment line, so a reader has to strip both before
    // parsing.
    return "// API callback\nsheetFeedLoaded(" + root.Dump() + ");";
}

std::string FeedFromTsv(const std::string& tableName) {
    return FeedText(CellsFromTsv(DataFile(tableName)));
}

bool StepUntil(Engine::World& world, const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first step, so one that already holds succeeds even with
    // a limit of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        world.Step(1.0f / 60.0f);
        // Gives other threads time to finish work the condition may wait for. The limit is real
        // time, while each pass advances the World by a sixtieth of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace TableTest
