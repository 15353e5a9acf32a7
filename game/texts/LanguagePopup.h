#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/texts/SystemLanguage.h"

// The language choice: five buttons, each passing the index of its language.
// Until the popup framework lands this is a plain component and hides by deactivating
// its object, which is what a popup's hide without animation amounts to.
class LanguagePopup : public Engine::Component {
public:
    std::array<SystemLanguage, 5> languageArray = {
        SystemLanguage::English, SystemLanguage::Korean, SystemLanguage::Japanese,
        SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional};

    // Applies the language at `index`: texts, labels, achievements, map cards, then the
    // login record. An index outside the buttons changes nothing.
    void OnLanguageButtonClick(int index);
};
