#include "game/kez/KezDesktopDevice.h"

#include <fstream>

#include "services/crypto/Crypto.h"

namespace Kez {

KezDesktopDevice::KezDesktopDevice(std::string machineIdFile)
    : machineIdFile_(std::move(machineIdFile)) {}

std::string KezDesktopDevice::getDeviceUniqueId() {
    std::ifstream in(machineIdFile_);
    std::string id;
    if (!in || !std::getline(in, id) || id.empty()) return {};
    // An app-specific hash, as the machine id's own documentation asks of callers.
    const std::string salted = "kez-device:" + id;
    const auto digest = Services::Crypto::Sha256(salted);
    return Services::Crypto::Hex(std::span(digest).first(20));
}

}  // namespace Kez
