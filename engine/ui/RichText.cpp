/*
 * Turns UI markup into styled runs and hands those styles on to laid-out lines. Parse scans for
 * angle brackets, lets ApplyTag update one running Style and emits the text between tags in the
 * style of that moment. Plain joins the runs' text, and SplitLines finds each line in that joined
 * text and cuts the runs at the line's ends. Malformed markup raises no error: whatever is not a
 * known tag stays as text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <optional>

namespace Engine {

namespace {

// The tags open at the current point. Bold and italic are counts, so after two opening b tags the
// first closing one leaves the text bold; colours are a stack whose top applies.
struct Style {
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
};

// Accepts the listed names, in lower case only, or a hash with six or eight hex digits of either
// case. Anything else gives nullopt, which makes ApplyTag reject the tag.
std::optional<Color> ParseColor(std::string_view v) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", {1, 0, 0}},     {"green", {0, 1, 0}}, {"blue", {0, 0, 1}},
        {"yellow", {1, 1, 0}},  {"white", {1, 1, 1}}, {"black", {0, 0, 0}},
        {"grey", {.5f, .5f, .5f}},
    };
    for (const Named& n : kNames)
        if (v == n.name) return n.color;
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    // Alpha starts at 1 and stays so when only six digits are given.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = v[j];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        // Each pair of digits becomes a part from 0 to 1: #FF8000 gives 255, 128 and 0, so 1,
        // about 0.5 and 0.
        parts[k] = static_cast<float>(value) / 255.f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// Applies the tag at markup[at, end) to the style; false when it is not one.
bool ApplyTag(std::string_view tag, Style& style) {
    // Tags must match exactly: a capital letter or an extra space makes them plain text.
    if (tag == "b") return ++style.bold, true;
    if (tag == "i") return ++style.italic, true;
    // Closing with nothing open returns false before the count is touched, so it cannot fall below
    // zero.
    if (tag == "/b") return style.bold > 0 && (--style.bold, true);
    if (tag == "/i") return style.italic > 0 && (--style.italic, true);
    if (tag == "/color") return !style.colors.empty() && (style.colors.pop_back(), true);
    if (tag.starts_with("color=")) {
        std::string_view value = tag.substr(6);
        // The value may stand in single or double quotes, the same at both ends; the length check
        // keeps a lone quote from counting as a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (auto c = ParseColor(value)) return style.colors.push_back(*c), true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup) {
    std::vector<TextRun> runs;
    Style style;
    auto add = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun run;
        run.bold = style.bold > 0;
        run.italic = style.italic > 0;
        run.hasColor = !style.colors.empty();
        if (run.hasColor) run.color = style.colors.back();
        // Joins text of unchanged style to the previous run, which keeps neighbouring runs
        // different even after a rejected tag or an empty pair of tags. Runs without a colour all
        // hold the default one, so comparing colours is harmless there.
        if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
            runs.back().hasColor == run.hasColor && runs.back().color == run.color) {
            runs.back().text += piece;
            return;
        }
        run.text = std::string(piece);
        runs.push_back(std::move(run));
    };
    size_t i = 0;
    while (i < markup.size()) {
        size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            add(markup.substr(i));
            break;
        }
        size_t close = markup.find('>', open + 1);
        // Without a closing bracket no further tag can follow, so the rest is text.
        if (close == std::string_view::npos) {
            add(markup.substr(i));
            break;
        }
        add(markup.substr(i, open - i));
        // Only the bracket itself is emitted, so a real tag further on is still found: in "1 < 2
        // <b>x</b>" the first try reads " 2 <b" and fails, and the search then meets the b tag.
        if (!ApplyTag(markup.substr(open + 1, close - open - 1), style)) {
            add(markup.substr(open, 1));  // not a tag: the '<' is text, look on after it
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return runs;
}

std::string RichText::Plain(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) out += r.text;
    return out;
}

std::vector<std::vector<TextRun>> RichText::SplitLines(const std::vector<TextRun>& runs,
                                                       const std::vector<std::string>& lines) {
    const std::string plain = Plain(runs);
    std::vector<std::vector<TextRun>> out;
    size_t cursor = 0;
    for (const std::string& line : lines) {
        std::vector<TextRun>& pieces = out.emplace_back();
        // Searching from the end of the previous line keeps repeated lines apart: for two lines
        // "ok", the second finds the second occurrence. An empty line matches at the cursor and
        // gets no pieces.
        size_t start = plain.find(line, cursor);
        if (start == std::string::npos) {
            // The cursor stays put, so the lines after this one can still be found.
            pieces.push_back({line});  // not from this text: plain
            continue;
        }
        const size_t end = start + line.size();
        cursor = end;
        size_t at = 0;  // the plain offset where each run begins
        for (const TextRun& r : runs) {
            // The overlap of line and run, in plain offsets. For runs "ab" and "cd" and the line
            // "bc" (1 to 3), the first run gives 1 to 2, "b", and the second 2 to 3, "c".
            size_t from = std::max(start, at), to = std::min(end, at + r.text.size());
            if (from < to) {
                TextRun piece = r;
                piece.text = r.text.substr(from - at, to - from);
                pieces.push_back(std::move(piece));
            }
            at += r.text.size();
        }
    }
    return out;
}

}  // namespace Engine
