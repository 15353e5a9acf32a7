#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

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

    // The font used for measuring (the set one or the World's default).
    std::shared_ptr<Font> ResolvedFont() const;
    // Lines as laid out in the current rectangle.
    std::vector<std::string> Lines() const;
    int lineCount() const { return static_cast<int>(Lines().size()); }
    // Width of the widest line without wrapping, and the height of the wrapped text.
    float preferredWidth() const;
    float preferredHeight() const;
};

}  // namespace Engine
