#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Cell conversions of the spreadsheet tables, shared by the feed refresh and
// the build's table generator so compiled rows and refreshed rows agree.
class SheetCells {
public:
    // "A".."Z", "AA".."AZ", "BA".."BZ", "CA".."CZ": the 104 addressable columns.
    static const std::vector<std::string>& ColumnNames();

    // Column (index into ColumnNames) and row (0-based) of an address such as
    // "B12". Nothing for anything that is not letters then digits, a column
    // past "CZ", row 0 or a row beyond maxRow.
    struct Address {
        int column;
        int row;
    };
    static constexpr int MaxRow = 1000000;
    static std::optional<Address> GetColumnRow(std::string_view address);

    // Removes every space, tab, line feed and carriage return, then trims.
    static std::string CleanString(std::string_view inp);
    // Removes every occurrence of any of the given texts (the first that
    // matches at a position wins), then trims.
    static std::string CleanString(std::string_view inp, std::span<const std::string> remove);
    static std::string Trim(std::string_view s);
    // "Coin Bonus" -> "coinBonus", "T1" -> "t1".
    static std::string GetCamelCase(std::string_view inp);

    // A decimal integer, sign and surrounding blanks allowed; anything else 0.
    static int ParseInt(std::string_view s);
    // The same without the fallback, for callers that must tell bad from 0.
    static std::optional<int> TryParseInt(std::string_view s);
    // A finite decimal number; anything else 0.
    static float ParseFloat(std::string_view s);
    static std::optional<float> TryParseFloat(std::string_view s);
    // "true"/"false" in any case; anything else false.
    static bool ParseBool(std::string_view s);
    // "#RRGGBB" or "#RRGGBBAA"; six or eight digits without "#" give red,
    // green and blue only. False (and black) when unreadable.
    struct Rgba {
        float r = 0, g = 0, b = 0, a = 1;
    };
    static bool TryParseColor(std::string_view s, Rgba& out);

    // A string cell: \" -> ", \n -> line feed, \r -> carriage return, then
    // every carriage return -> line feed.
    static std::string ConvertString(std::string_view cell);
    // Array cells: split at every ",".
    static std::vector<std::string> Split(std::string_view s);
    // Pieces of an enumeration-array cell that are not blank, camel-cased.
    static std::vector<std::string> EnumPieces(std::string_view cell);
};
