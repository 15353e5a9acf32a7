/*
 * Maps each item category to its lowercase text with one switch, so a new enumerator needs its own
 * case here.
 */
#include "game/account/ItemDefine.h"

std::string_view ItemDefine::CategoryName(ECategory c) {
    switch (c) {
        case ECategory::none:
            return "none";
        case ECategory::avatar:
            return "avatar";
        case ECategory::ball:
            return "ball";
        case ECategory::driver:
            return "driver";
        case ECategory::currency:
            return "currency";
        case ECategory::golftee:
            return "golftee";
        case ECategory::time:
            return "time";
        case ECategory::drop:
            return "drop";
    }
    // Reached only when an int outside the enumerators was cast to ECategory.
    return "none";
}
