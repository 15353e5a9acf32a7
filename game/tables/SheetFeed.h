#pragma once
#include <string>
#include <string_view>
#include <vector>

// The spreadsheet service's cell feed: a script text wrapping one JSON object
// whose feed.entry lists the worksheet's cells by address. Parse turns it into
// the data rows of a table with `fieldCount` fields, each exactly that wide.
class SheetFeed {
public:
    struct Result {
        bool ok = false;
        std::string error;
        std::vector<std::vector<std::string>> rows;  // data rows, header excluded
    };
    static Result Parse(std::string_view text, size_t fieldCount);
    // The text from its first "{" to its last "}"; the whole text without both.
    static std::string_view GetJson(std::string_view text);
};
