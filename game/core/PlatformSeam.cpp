/*
 * Reports a plain desktop device: kind Other, SDK level 0, "Linux", and a no-op for the sleep
 * setting. Get creates this default through SeamSlot when none has been set.
 */
#include "game/core/PlatformSeam.h"

#include "game/core/SeamSlot.h"

PlatformSeam::Kind PlatformSeam::Platform() const {
    return Kind::Other;
}
int PlatformSeam::AndroidSdkInt() const {
    return 0;
}
std::string PlatformSeam::OperatingSystem() const {
    return "Linux";
}
void PlatformSeam::SetScreenNeverSleep() {}
PlatformSeam& PlatformSeam::Get(Engine::World& world) {
    return SeamSlot<PlatformSeam>::Get(world);
}
void PlatformSeam::Set(Engine::World& world, std::unique_ptr<PlatformSeam> seam) {
    SeamSlot<PlatformSeam>::Set(world, std::move(seam));
}
