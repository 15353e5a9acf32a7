#pragma once
#include <set>
#include <string>
#include <vector>

#include "game/kez/KezPluginPlatform.h"

namespace Kez {

// Desktop stand-in for the Android plugin (there is no Android runtime here).
// Desktops have no run-time permissions, so by default everything is granted;
// tests script refusals. The key text is a setting. Every call is recorded.
class KezDesktopPlugin : public KezPluginPlatform {
public:
    explicit KezDesktopPlugin(std::string hashKey = {}) : hashKey(std::move(hashKey)) {}

    std::string hashKey;
    bool available = true;              // false: behaves like a device without the plugin
    std::set<std::string> refused;      // permissions not granted yet
    std::set<std::string> rationale;    // permissions the user should be told about first
    std::set<std::string> userRefuses;  // what the user answers "no" to when asked
    std::vector<std::string> calls;     // "name(args)" per call, in order

    void setPluginDebug(bool debug) override;
    bool getInstance() override;
    bool getPermissionGrant() override;
    bool getKezValue() override;
    std::string getHashKey() override;
    bool checkPermission(const std::string& permissionName) override;
    bool shouldShowRequestPermissionRationale(const std::string& permissionName) override;
    // Answers on a later frame of the current World, as the engine message would.
    void requestPermission(const std::string& objectName, const std::string& method,
                           const std::string& permissionNames) override;
};

}  // namespace Kez
