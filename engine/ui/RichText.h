#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;  // false: the Text's own colour
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The small markup of UI texts: <b>…</b>, <i>…</i> and <color=#RRGGBB>…</color>
// (also #RRGGBBAA and the names red, green, blue, yellow, white, black, grey).
// Tags nest; a tag that is not one of these, or a closing tag with nothing
// open, is ordinary text.
class RichText {
public:
    // The text as runs; neighbouring runs differ in style.
    static std::vector<TextRun> Parse(std::string_view markup);
    static std::string Plain(const std::vector<TextRun>& runs);
    // The runs of each line, where `lines` are the plain text laid out in lines
    // (each a piece of the plain text, in order; what lies between them, such
    // as breaks and trimmed spaces, belongs to no line).
    static std::vector<std::vector<TextRun>> SplitLines(const std::vector<TextRun>& runs,
                                                        const std::vector<std::string>& lines);
};

}  // namespace Engine
