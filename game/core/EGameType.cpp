/*
 * Turns a game type into the text of its enumerator.
 */
#include "game/core/EGameType.h"

const char* ToString(EGameType type) {
    switch (type) {
        case EGameType::None: return "None";
        case EGameType::Singleplay: return "Singleplay";
        case EGameType::Multiplay: return "Multiplay";
        case EGameType::AIPlay: return "AIPlay";
        case EGameType::Testplay: return "Testplay";
        case EGameType::Tutorial: return "Tutorial";
        case EGameType::QuickMatch: return "QuickMatch";
    }
    // A number cast to the enum that matches no case ends here and reads as None.
    return "None";
}
