/*
 * Answers device questions from plain public fields and notes requests in a log instead of
 * carrying them out. Each getter returns its field as it stands at the call, so a changed field
 * shows in the next answer. Quit and SetScreenNeverSleep also set a field, which can be read back
 * afterwards.
 */
#pragma once
#include "services/common/RequestLog.h"
#include "services/device/Device.h"

namespace Services {

// The device of a desktop build: facts set by the test or the app, requests only logged.
class DesktopDevice : public Device {
public:
    // The name heads the lines in the World's log, as in "[Device] Quit"; the lines kept in
    // requests go without it.
    explicit DesktopDevice(Engine::World& world) : requests(world, "Device") {}

    std::string deviceId = "desktop";
    std::string country = "US", language = "en";
    int versionCode = 1;
    int apiLevel = 0;
    Platform platform = Platform::Other;
    std::string operatingSystem = "Linux";
    bool reachable = true;
    bool screenNeverSleeps = false;
    bool quitRequested = false;
    RequestLog requests;

    std::string DeviceId() const override { return deviceId; }
    std::string LocaleCountry() const override { return country; }
    std::string LocaleLanguage() const override { return language; }
    int VersionCode() const override { return versionCode; }
    int ApiLevel() const override { return apiLevel; }
    Platform GetPlatform() const override { return platform; }
    std::string OperatingSystem() const override { return operatingSystem; }
    bool IsReachable() const override { return reachable; }
    void OpenURL(const std::string& url) override;
    void Quit() override;
    void Vibrate(Haptic strength) override;
    void SetScreenNeverSleep(bool neverSleep) override;
};

}  // namespace Services
