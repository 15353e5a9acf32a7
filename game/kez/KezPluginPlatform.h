#pragma once
#include <string>

namespace Kez {

// The makers' platform plugin as the bridge sees it: on Android the Java class
// "com.kez.kezplugin.KezPlugin" and the objects it hands out. Method names are
// the plugin's own.
class KezPluginPlatform {
public:
    virtual ~KezPluginPlatform() = default;

    // Static calls on the plugin class.
    virtual void setPluginDebug(bool debug) = 0;
    // True when the plugin instance was obtained.
    virtual bool getInstance() = 0;
    // Calls on the instance; true when the object was obtained.
    virtual bool getPermissionGrant() = 0;
    virtual bool getKezValue() = 0;

    // The value holder.
    virtual std::string getHashKey() = 0;

    // The permission object.
    virtual bool checkPermission(const std::string& permissionName) = 0;
    virtual bool shouldShowRequestPermissionRationale(const std::string& permissionName) = 0;
    // Asks the user. The answer comes later as the engine message `method` to the
    // scene object named `objectName`: the refused names joined by ",", or the
    // empty text when everything was granted.
    virtual void requestPermission(const std::string& objectName, const std::string& method,
                                   const std::string& permissionNames) = 0;
};

}  // namespace Kez
