#include "game/kez/KezDesktopDevice.h"

#include <openssl/sha.h>

#include <fstream>

namespace Kez {

KezDesktopDevice::KezDesktopDevice(std::string machineIdFile)
    : machineIdFile_(std::move(machineIdFile)) {}

std::string KezDesktopDevice::getDeviceUniqueId() {
    std::ifstream in(machineIdFile_);
    std::string id;
    if (!in || !std::getline(in, id) || id.empty()) return {};
    // An app-specific hash, as the machine id's own documentation asks of callers.
    const std::string salted = "kez-device:" + id;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 20; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace Kez
