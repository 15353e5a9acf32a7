/*
 * Turns the text of spreadsheet cells and cell addresses into values. The methods are static and
 * keep no state apart from the column names, built on first use. Number, boolean and camel-case
 * conversions trim their input first, while colours and addresses must match exactly. The TryParse
 * number methods return nothing for bad text, and their Parse partners turn that into 0.
 */
#include "game/tables/SheetCells.h"

#include <charconv>
#include <cmath>

namespace {

// A fixed set, so trimming does not depend on the locale and, unlike std::isspace, accepts a
// negative char from UTF-8 text.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns -1 for anything that is not a hex digit, which TryParseColor uses to refuse the whole
// colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `from` must not be empty, or it would match at every position and the loop would keep going.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Steps over the inserted text, so a replacement that itself contains `from` is not
        // replaced again.
        pos += to.size();
    }
    return s;
}

}  // namespace

const std::vector<std::string>& SheetCells::ColumnNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
        // Single letters come first and then A, B and C as prefixes, 26 + 3 * 26 names, so a
        // name's index equals the column GetColumnRow computes.
        for (char first : {'A', 'B', 'C'})
            for (char c = 'A'; c <= 'Z'; ++c) out.push_back(std::string{first, c});
        return out;
    }();
    return names;
}

std::optional<SheetCells::Address> SheetCells::GetColumnRow(std::string_view address) {
    size_t letters = 0;
    while (letters < address.size() && address[letters] >= 'A' && address[letters] <= 'Z')
        ++letters;
    if (letters == 0 || letters > 2 || letters == address.size()) return std::nullopt;
    std::string_view digits = address.substr(letters);
    int row = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // The digits must run to the end, so "B12x" is refused. from_chars would accept a minus sign,
    // which the lower limit on the row rules out.
    if (ec != std::errc() || end != digits.data() + digits.size() || row < 1 || row > MaxRow)
        return std::nullopt;
    int column = address[0] - 'A';
    if (letters == 2) {
        if (address[0] > 'C') return std::nullopt;
        // "AA" gives 26 * 1 + 0 = 26, right after "Z" at 25, and "CZ" gives 26 * 3 + 25 = 103, the
        // last index of ColumnNames.
        column = 26 * (address[0] - 'A' + 1) + (address[1] - 'A');
    }
    return Address{column, row - 1};
}

std::string SheetCells::Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string SheetCells::CleanString(std::string_view inp) {
    std::string out;
    out.reserve(inp.size());
    for (char c : inp)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    // The loop has already taken out the common blanks, so only vertical tabs and form feeds at
    // the ends are left for Trim.
    return Trim(out);
}

std::string SheetCells::CleanString(std::string_view inp, std::span<const std::string> remove) {
    std::string out;
    size_t i = 0;
    while (i < inp.size()) {
        bool removed = false;
        for (const std::string& r : remove) {
            // Empty texts are skipped because they would match without moving `i`, and the loop
            // would never end. Text joined by a removal is not matched again: removing "ab" from
            // "aabb" leaves "ab".
            if (!r.empty() && inp.substr(i, r.size()) == r) {
                i += r.size();
                removed = true;
                break;
            }
        }
        if (!removed) out.push_back(inp[i++]);
    }
    return Trim(out);
}

std::string SheetCells::GetCamelCase(std::string_view inp) {
    std::string text = Trim(inp);
    std::string out;
    bool first = true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        std::string_view word(text.data() + start, space - start);
        // Two spaces in a row give an empty word, which is skipped. Only the first letter of a
        // word changes, so "Max HP up" becomes "maxHPUp".
        if (!word.empty()) {
            unsigned char c = static_cast<unsigned char>(word[0]);
            out.push_back(static_cast<char>(first ? std::tolower(c) : std::toupper(c)));
            out.append(word.substr(1));
        }
        first = false;
        start = space + 1;
    }
    return out;
}

std::optional<int> SheetCells::TryParseInt(std::string_view s) {
    std::string t = Trim(s);
    std::string_view v = t;
    // from_chars does not accept a leading plus, so one is taken off here: "+7" gives 7 and a lone
    // "+" nothing.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    int out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Text left over or a value outside int gives nothing, so "12a" and "3000000000" are both
    // refused rather than cut short.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

int SheetCells::ParseInt(std::string_view s) {
    return TryParseInt(s).value_or(0);
}

std::optional<float> SheetCells::TryParseFloat(std::string_view s) {
    std::string t = Trim(s);
    std::string_view v = t;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    float out = 0;
    auto [end, ec] =
        std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
    // from_chars also reads "inf" and "nan", so the finite test is needed to keep them out of the
    // tables.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

float SheetCells::ParseFloat(std::string_view s) {
    return TryParseFloat(s).value_or(0.0f);
}

bool SheetCells::ParseBool(std::string_view s) {
    std::string t = Trim(s);
    if (t.size() != 4) return false;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "true";
}

bool SheetCells::TryParseColor(std::string_view s, Rgba& out) {
    // Set before any check, so a failed call leaves opaque black and not the caller's old value.
    out = Rgba{0, 0, 0, 1};
    bool hash = !s.empty() && s.front() == '#';
    std::string_view hex = hash ? s.substr(1) : s;
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channel[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Each pair of digits fills one channel: "80" is 8 * 16 + 0 = 128, about 0.5 after the
        // division.
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Without "#" an alpha pair is not taken.
    out = Rgba{channel[0], channel[1], channel[2], hash ? channel[3] : 1.0f};
    return true;
}

std::string SheetCells::ConvertString(std::string_view cell) {
    std::string s(cell);
    s = ReplaceAll(std::move(s), "\\\"", "\"");
    s = ReplaceAll(std::move(s), "\\n", "\n");
    s = ReplaceAll(std::move(s), "\\r", "\r");
    // Must come last, so that carriage returns made from the escape are turned as well as those
    // already in the cell. A carriage return followed by a line feed ends up as two line feeds.
    return ReplaceAll(std::move(s), "\r", "\n");
}

// Keeps empty pieces so positions hold: "a,,b" gives three pieces, and an empty cell gives one
// empty piece.
std::vector<std::string> SheetCells::Split(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        if (comma == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<std::string> SheetCells::EnumPieces(std::string_view cell) {
    std::vector<std::string> out;
    for (const std::string& piece : Split(cell))
        if (!Trim(piece).empty()) out.push_back(GetCamelCase(piece));
    return out;
}
