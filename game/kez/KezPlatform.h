#pragma once

namespace Kez {

// The running platform's number, as the in-house service knows platforms:
// 11 Android, 8 iOS, 1 macOS player, 2 Windows player, 13 Linux player.
int RunningPlatformNumber();

}  // namespace Kez
