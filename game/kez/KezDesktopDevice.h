#pragma once
#include <string>

#include "game/kez/KezDevice.h"

namespace Kez {

// Desktop stand-in: an id derived from the machine id, hashed so the raw
// machine id never leaves the process. Empty when the machine has none.
class KezDesktopDevice : public KezDevice {
public:
    explicit KezDesktopDevice(std::string machineIdFile = "/etc/machine-id");
    std::string getDeviceUniqueId() override;

private:
    std::string machineIdFile_;
};

}  // namespace Kez
