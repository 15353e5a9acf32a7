#pragma once

namespace Engine {
class Text;
}

namespace Vantor::UI {

// Names and grades of every language in boxes laid out for English: a word too long for
// its box is set smaller rather than wrapped onto a line the box cuts off.
class LabelFit {
public:
    // Shrinks the label's font from `baseSize` (its size when 0) down to half of it, until
    // its text stands on one line of its box; `baseSize` keeps the size it started from.
    static void OneLine(Engine::Text& label, int& baseSize);
};

}  // namespace Vantor::UI
