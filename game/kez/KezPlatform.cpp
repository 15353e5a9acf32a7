/*
 * Chooses the platform number at compile time; iOS is tested before plain Apple, and any unlisted
 * target gets 13.
 */
#include "game/kez/KezPlatform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Kez {

int RunningPlatformNumber() {
#if defined(__ANDROID__)
    return 11;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return 8;
#elif defined(__APPLE__)
    return 1;
#elif defined(_WIN32)
    return 2;
#else
    return 13;
#endif
}

}  // namespace Kez
