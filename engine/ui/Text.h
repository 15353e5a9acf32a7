#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label. Measured with the real font: the wrapped lines follow the
// rectangle's width, so line counts and preferred sizes are what the screen
// shows. Sizes are canvas units.
class Text : public Cloneable<Text, Graphic> {
public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    // Null: the World's default font (FontLibrary).
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1;
    // Reads `text` as markup (see RichText): the tags style runs and are not
    // shown, measured or wrapped.
    bool richText = false;

    // The text as styled runs (one plain run without rich text).
    std::vector<TextRun> Runs() const;
    // What is shown, without tags.
    std::string PlainText() const;
    // The runs of each laid-out line, for a renderer that draws styles.
    std::vector<std::vector<TextRun>> LineRuns() const;

    // The font used for measuring (the set one or the World's default).
    std::shared_ptr<Font> ResolvedFont() const;
    // Lines (of the plain text) as laid out in the current rectangle.
    std::vector<std::string> Lines() const;
    int lineCount() const { return static_cast<int>(Lines().size()); }
    // Width of the widest line without wrapping, and the height of the wrapped text.
    float preferredWidth() const;
    float preferredHeight() const;
};

}  // namespace Engine
