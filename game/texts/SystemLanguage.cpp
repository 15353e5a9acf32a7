/*
 * Maps a language value to its enumerator's name through a switch over the named values.
 */
#include "game/texts/SystemLanguage.h"

std::string SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
    }
    // Reached by a value without an enumerator, so 7 comes back as "7".
    return std::to_string(static_cast<int>(language));
}
