/*
 * Turns a scoring rule into its name, with None for other values.
 */
#include "game/core/ERuleType.h"

const char* ToString(ERuleType type) {
    switch (type) {
        case ERuleType::LongHit:
            return "LongHit";
        case ERuleType::AddOn:
            return "AddOn";
        default:
            return "None";
    }
}
