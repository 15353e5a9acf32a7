/*
 * Turns a match state into the text of its enumerator.
 */
#include "game/core/EGameState.h"

const char* ToString(EGameState state) {
    switch (state) {
        case EGameState::None:
            return "None";
        case EGameState::Enter:
            return "Enter";
        case EGameState::StartUp:
            return "StartUp";
        case EGameState::Loading:
            return "Loading";
        case EGameState::Ready:
            return "Ready";
        case EGameState::Shooting:
            return "Shooting";
        case EGameState::TimesUp:
            return "TimesUp";
        case EGameState::End:
            return "End";
    }
    // Reached only by a value outside the enum, such as a cast integer. The switch has no default,
    // so compilers can warn when a new state lacks its case.
    return "None";
}
