#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Reads one text table file for the build-time generator. The format: UTF-8, one row per
// line, cells separated by a single tab, a header line naming the columns, '#' comment
// lines and blank lines ignored. Escapes inside cells: \n, \t and \\.
namespace TextGen {

// Longest cell, in bytes as written in the file: texts are short, and a runaway cell
// would make a literal no compiler takes.
constexpr size_t kMaxCellBytes = 4096;

struct TextTable {
    std::string path;
    std::vector<std::string> columns;            // from the header, column 0 is the key
    std::vector<std::vector<std::string>> rows;  // unescaped cells, one vector per row
    std::vector<int> rowLines;                   // source line of each row, for messages
};

struct ParseResult {
    bool ok = false;
    TextTable table;
    std::vector<std::string> errors;  // "file:line: message", in file order
};

// Parses `text` as the contents of `path`. `expectedColumns` is the header the table
// must have; a table of another shape is refused rather than guessed at.
ParseResult ParseTextTable(const std::string& path, const std::string& text,
                           const std::vector<std::string>& expectedColumns);

// Placeholders such as {0} that a text contains, sorted; "{{" is not a placeholder start.
std::vector<std::string> Placeholders(const std::string& text);

}  // namespace TextGen

namespace TextGen {

// Every non-empty cell of a column group must hold the same placeholders as the group's
// first column (the English text), so a translation can never drop or invent an argument.
// Returns "file:line: message" errors.
std::vector<std::string> CheckPlaceholders(const TextTable& table,
                                           const std::vector<std::vector<size_t>>& groups);

}  // namespace TextGen
