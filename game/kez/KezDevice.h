#pragma once
#include <string>

namespace Kez {

// Device facts the library asks of the platform.
class KezDevice {
public:
    virtual ~KezDevice() = default;
    virtual std::string getDeviceUniqueId() = 0;
};

}  // namespace Kez
