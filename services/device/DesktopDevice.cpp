#include "services/device/DesktopDevice.h"

namespace Services {

std::unique_ptr<Device> Device::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopDevice>(world);
}

void DesktopDevice::OpenURL(const std::string& url) {
    requests.Add("OpenURL " + url);
}

void DesktopDevice::Quit() {
    quitRequested = true;
    requests.Add("Quit");
}

void DesktopDevice::Vibrate(Haptic strength) {
    // Indexed by the enum's value, so the order must follow Haptic: Heavy is 2 and logs "Vibrate
    // Heavy".
    static constexpr const char* names[] = {"Light", "Medium", "Heavy"};
    requests.Add(std::string("Vibrate ") + names[static_cast<int>(strength)]);
}

void DesktopDevice::SetScreenNeverSleep(bool neverSleep) {
    screenNeverSleeps = neverSleep;
    requests.Add(std::string("SetScreenNeverSleep ") + (neverSleep ? "on" : "off"));
}

}  // namespace Services
