/*
 * Offers JSON, device id and hash helpers through one shared object; the device id comes from the
 * current World's settings.
 */
#include "game/kez/KezUtil.h"

#include "engine/scene/World.h"
#include "game/kez/KezDesktopDevice.h"
#include "game/kez/KezSettings.h"
#include "game/kez/KezText.h"

namespace Kez {

KezUtil& KezUtil::instance() {
    // Has no state, so one shared instance is safe from any thread.
    static KezUtil util;
    return util;
}

std::optional<std::string> KezUtil::jsonStrToJsonObj(const Engine::JsonValue* objJson) const {
    if (!objJson) return std::string();
    return objJson->Dump();
}

// Shortens the view only; nothing is copied.
std::string_view KezUtil::TrimPadding(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

void KezUtil::LogReadFailure(const std::string& error) {
    Engine::Debug::LogWarning("jsonToDataStr json parser fail : " + error);
}

std::string KezUtil::getDeviceUniqueId() const {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return {};
    KezSettings& settings = KezSettings::Of(*world);
    // The desktop device is stored in the settings, so later calls use the same one.
    if (!settings.device) settings.device = std::make_shared<KezDesktopDevice>();
    return settings.device->getDeviceUniqueId();
}

int32_t KezUtil::getHash(std::string_view org) const {
    uint32_t a = 0xEDB88320u;
    uint32_t h = 0;
    for (char16_t c : KezText::ToUtf16(org)) {
        // Rotates the multiplier left by one bit per UTF-16 unit, so position matters. Unsigned
        // arithmetic wraps by definition; "A" gives 0 * a + 65 = 65.
        a = (a << 1) | (a >> 31);
        h = h * a + c;
    }
    return static_cast<int32_t>(h);
}

}  // namespace Kez
