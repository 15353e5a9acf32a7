/*
 * Lays out and measures a label: the text is stripped of tags, wrapped with the resolved font, and
 * the resulting lines give the height and the styled runs per line.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

std::shared_ptr<Font> Text::ResolvedFont() const {
    if (font) return font;
    World& w = world();
    return FontLibrary::Of(w).Default(&w);
}

std::vector<TextRun> Text::Runs() const {
    if (richText) return RichText::Parse(text);
    if (text.empty()) return {};
    return {TextRun{text}};
}

std::string Text::PlainText() const {
    return richText ? RichText::Plain(RichText::Parse(text)) : text;
}

std::vector<std::string> Text::Lines() const {
    std::shared_ptr<Font> f = ResolvedFont();
    RectTransform* rt = rectTransform();
    const std::string shown = PlainText();
    // Without a font nothing can be measured, so the whole text counts as one line.
    if (!f) return {shown};
    if (horizontalOverflow == HorizontalWrap::Overflow || !rt)
        return f->WrapLines(shown, fontSize, 1e30f);
    return f->WrapLines(shown, fontSize, std::max(0.f, rt->rect().width));
}

std::vector<std::vector<TextRun>> Text::LineRuns() const {
    return RichText::SplitLines(Runs(), Lines());
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = ResolvedFont();
    return f ? f->MeasureWidth(PlainText(), fontSize) : 0.f;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f) return 0;
    // Three lines of height 20 with lineSpacing 1.5 give 90.
    return static_cast<float>(Lines().size()) * f->LineHeight(fontSize) * lineSpacing;
}

}  // namespace Engine
