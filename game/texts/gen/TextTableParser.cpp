/*
 * Turns the text of a tab-separated table into unescaped rows and compares the placeholders of
 * translated cells with those of a reference column. ParseTextTable passes each line through a
 * chain of checks: bytes, comment or blank, header, cell count, cell length and escapes, key. A
 * line that fails is reported and adds no row, and reading goes on unless the header itself is
 * wrong. So rows and rowLines grow together and each row has as many cells as the header, which
 * CheckPlaceholders relies on when it indexes them.
 */
#include "game/texts/gen/TextTableParser.h"

#include <algorithm>
#include <map>

namespace TextGen {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed (overlong
// forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative and
    // pass for ASCII.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Refuses a sequence cut off by the end of the string, which also keeps the loop below inside
    // s.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point for each length, indexed by n. C0 80 decodes to 0, below the 0x80 that
    // two bytes need, so it is refused as overlong.
    static const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Returns one cell more than there are tabs. Empty cells are kept, also after a trailing tab, so
// the caller's cell count stays exact.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

// Undoes the cell escapes; returns false with a reason on a stray backslash.
bool Unescape(const std::string& raw, std::string& out, std::string& why) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) {
            why = "backslash at the end of a cell (write \\\\ for a backslash)";
            return false;
        }
        // Steps past the escaped character too, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break.
        char e = raw[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == 't') {
            out += '\t';
        } else if (e == '\\') {
            out += '\\';
        } else {
            why = std::string("unknown escape \\") + e + " (use \\n, \\t or \\\\)";
            return false;
        }
    }
    return true;
}

// Space-separated list for messages; "none" keeps a message readable when there is nothing to
// list.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s.empty() ? "none" : s;
}

}  // namespace

// Sorting lets a translation reorder its arguments, while repeats still count: "{1} {0} {0}" gives
// {0}, {0}, {1}. A formatted form is kept whole, so {0:D2} does not equal {0}.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            // Skips both braces of the pair: "{{0}" yields nothing, while "{{{0}" still yields
            // {0}.
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // {0}, and formatted forms such as {0:D2} or {0,5}
        if (j > i + 1 && j < text.size() && (text[j] == '}' || text[j] == ':' || text[j] == ',')) {
            size_t close = text.find('}', j);
            if (close != std::string::npos) {
                found.push_back(text.substr(i, close - i + 1));
                i = close;
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

ParseResult ParseTextTable(const std::string& path, const std::string& text,
                           const std::vector<std::string>& expectedColumns) {
    ParseResult result;
    result.table.path = path;
    auto fail = [&](int line, const std::string& message) {
        result.errors.push_back(path + ":" + std::to_string(line) + ": " + message);
    };

    // First line of each key, kept for the duplicate message.
    std::map<std::string, int> keyLines;
    bool haveHeader = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? end : end - pos);
        // A final line feed does not produce an extra empty line, since the loop ends once pos
        // reaches the size.
        pos = end == std::string::npos ? text.size() : end + 1;
        ++lineNo;

        // Tested before the control characters below, which would refuse this byte too, so that
        // the message can point at the line ends.
        if (line.find('\r') != std::string::npos) {
            fail(lineNo, "carriage return in the line (save the file with LF line ends)");
            continue;
        }
        bool badUtf8 = false;
        for (size_t i = 0; i < line.size();) {
            size_t n = Utf8SequenceLength(line, i);
            if (n == 0) {
                fail(lineNo, "invalid UTF-8 at byte " + std::to_string(i + 1) + " of the line");
                badUtf8 = true;
                break;
            }
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (n == 1 && c < 0x20 && c != '\t') {
                fail(lineNo, "control character " + std::to_string(c) + " in the line");
                badUtf8 = true;
                break;
            }
            i += n;
        }
        if (badUtf8) continue;
        // Comes after the byte checks, so a comment line must be valid UTF-8 as well. The '#'
        // counts only as the first byte of the line.
        if (line.empty() || line[0] == '#') continue;

        std::vector<std::string> cells = SplitTabs(line);
        if (!haveHeader) {
            haveHeader = true;
            // Names and order must both match, because cells are read by position from here on.
            if (cells != expectedColumns) {
                fail(lineNo, "header is '" + Join(cells) + "', expected '" + Join(expectedColumns) +
                                 "' (tab separated)");
                break;  // every row would be read against the wrong columns
            }
            result.table.columns = cells;
            continue;
        }
        if (cells.size() != expectedColumns.size()) {
            fail(lineNo, "expected " + std::to_string(expectedColumns.size()) +
                             " tab-separated cells, found " + std::to_string(cells.size()));
            continue;
        }
        std::vector<std::string> row(cells.size());
        bool rowOk = true;
        // Goes on after a bad cell, so one line can report several columns.
        for (size_t c = 0; c < cells.size(); ++c) {
            std::string why;
            // Measured before unescaping: a written \n counts as two bytes.
            if (cells[c].size() > kMaxCellBytes) {
                fail(lineNo, "column " + expectedColumns[c] + ": cell of " +
                                 std::to_string(cells[c].size()) + " bytes, longer than the " +
                                 std::to_string(kMaxCellBytes) + " allowed");
                rowOk = false;
            } else if (!Unescape(cells[c], row[c], why)) {
                fail(lineNo, "column " + expectedColumns[c] + ": " + why);
                rowOk = false;
            }
        }
        if (!rowOk) continue;
        if (row[0].empty()) {
            fail(lineNo, "empty key");
            continue;
        }
        // Keys are compared unescaped. emplace leaves an existing entry alone, so a third copy
        // also names the first line.
        auto [it, inserted] = keyLines.emplace(row[0], lineNo);
        if (!inserted) {
            fail(lineNo, "duplicate key '" + row[0] + "' (first on line " +
                             std::to_string(it->second) + ")");
            continue;
        }
        result.table.rows.push_back(std::move(row));
        result.table.rowLines.push_back(lineNo);
    }

    // These two messages appear only when nothing else was reported. For an empty text the line
    // number is 0.
    if (!haveHeader && result.errors.empty()) fail(lineNo, "no header line");
    if (haveHeader && result.table.rows.empty() && result.errors.empty())
        fail(lineNo, "the table has no rows");
    // Rows that passed stay in the table even when ok is false, so callers must look at ok first.
    result.ok = result.errors.empty();
    return result;
}

// Each group lists column indexes, the reference first. A group must not be empty, and its indexes
// must lie within the row.
std::vector<std::string> CheckPlaceholders(const TextTable& table,
                                           const std::vector<std::vector<size_t>>& groups) {
    std::vector<std::string> errors;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (const auto& group : groups) {
            const std::string& reference = row[group.front()];
            std::vector<std::string> expected = Placeholders(reference);
            for (size_t k = 1; k < group.size(); ++k) {
                const std::string& cell = row[group[k]];
                // An empty cell counts as untranslated, and an empty reference gives nothing to
                // compare with.
                if (cell.empty() || reference.empty()) continue;
                std::vector<std::string> got = Placeholders(cell);
                if (got != expected) {
                    errors.push_back(table.path + ":" + std::to_string(table.rowLines[r]) +
                                     ": key '" + row[0] + "', column " + table.columns[group[k]] +
                                     " has placeholders " + Join(got) + " but " +
                                     table.columns[group.front()] + " has " + Join(expected));
                }
            }
        }
    }
    return errors;
}

}  // namespace TextGen
