#pragma once
#include <memory>

#include "game/texts/SystemLanguage.h"

namespace Engine {
class Font;
}

// The look of a label in one language.
struct TextInfo {
    SystemLanguage language = SystemLanguage::English;
    std::shared_ptr<Engine::Font> font;  // null: keep the label's font
    int fontSize = 0;                    // 0: keep the label's size
};
