#pragma once
#include <memory>
#include <string>

#include "services/common/Registered.h"

namespace Services {

// The facts and switches of the device the game runs on.
class Device : public Registered<Device> {
public:
    enum class Platform { Android, IOS, Editor, Other };
    enum class Haptic { Light, Medium, Heavy };
    virtual ~Device() = default;

    virtual std::string DeviceId() const = 0;
    // The locale's two-letter country ("KR") and language ("ko").
    virtual std::string LocaleCountry() const = 0;
    virtual std::string LocaleLanguage() const = 0;
    // The app's build number.
    virtual int VersionCode() const = 0;
    // The Android API level; 0 elsewhere.
    virtual int ApiLevel() const = 0;
    virtual Platform GetPlatform() const = 0;
    // The operating-system description, e.g. "Android OS 10 / API-29 (QKQ1)".
    virtual std::string OperatingSystem() const = 0;
    // The network can be reached at all.
    virtual bool IsReachable() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual void Vibrate(Haptic strength) = 0;
    virtual void SetScreenNeverSleep(bool neverSleep) = 0;

    // A World without a device of its own runs on the desktop stand-in.
    static std::unique_ptr<Device> MakeDefault(Engine::World& world);
};

}  // namespace Services
