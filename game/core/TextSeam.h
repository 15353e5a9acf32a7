#pragma once
#include <string>

// A text label as the match core writes it; the UI toolkit's label component
// derives from this (or an adapter on the label's object does).
class TextSeam {
public:
    virtual ~TextSeam() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual const std::string& GetText() const = 0;
};
