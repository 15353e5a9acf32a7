#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Kez {
class KezPluginPlatform;
}

// Bridge to the makers' platform plugin: the key text sent with in-house
// requests and the Android permission requests. One per World, kept across
// scene loads. Where the platform has no plugin the bridge answers as if
// nothing needed asking: an empty key text, every permission granted.
class KezPlugin : public Engine::Component {
public:
    using RequestPermissionResult = std::function<void(
        bool success, const std::optional<std::vector<std::string>>& failPermission)>;

    static KezPlugin& instance();

    void setPluginDebug(bool debug);
    std::string getKezValue();
    bool checkPermission(const std::string& permissionName);
    bool shouldShowRequestPermissionRationale(const std::string& permissionName);
    // permissionNames: one name or several joined by ",". A new request replaces
    // the pending callback.
    void requestPermission(const std::string& permissionNames,
                           RequestPermissionResult resultDelegate);
    // The plugin's answer: the refused names joined by ",", empty when all were granted.
    void onRequestPermission(const std::optional<std::string>& result);

private:
    void init();
    Kez::KezPluginPlatform& platform();

    std::shared_ptr<Kez::KezPluginPlatform> platform_;
    bool pluginObj = false;
    bool androidPermissionGrant = false;
    bool androidKezValue = false;
    RequestPermissionResult _requestResultDelegate;
};
