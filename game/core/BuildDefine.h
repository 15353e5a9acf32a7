/*
 * Gathers compile-time switches as constants, so code can branch on them without run-time state;
 * TapjoyDebug takes its value from DebugBuild and changes with it.
 */
#pragma once

// Build switches, fixed when the game is built.
struct BuildDefine {
    static constexpr bool DebugBuild = true;
    static constexpr bool BeforeBuyCheckVirtualCurrency = true;
    static constexpr bool IOSPushNotifications = false;
    static constexpr bool logEnabled = true;
    static constexpr bool TapjoyDebug = DebugBuild;
    static constexpr bool AdMobEnableTestMode = false;
    static constexpr bool TestServer = false;
    static constexpr bool KolbiPurchase = true;
};
