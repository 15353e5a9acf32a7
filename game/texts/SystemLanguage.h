#pragma once
#include <string>

// The engine's system-language numbers. Only the languages the game has texts for are
// named; any other number is a valid value too and reads as English wherever a text
// column is chosen.
enum class SystemLanguage : int {
    Chinese = 6,
    English = 10,
    Japanese = 22,
    Korean = 23,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
};

// The value's name ("English", "Korean", ...), or its number for an unnamed value. The
// back-end requests that carry the language send this name.
std::string SystemLanguageName(SystemLanguage language);
