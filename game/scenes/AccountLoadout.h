#pragma once
#include "engine/scene/Component.h"

namespace Vantor {

// On this device's own golfer: gives it the caddie, the driver with its upgrade level and
// the golf tee that the account has equipped, and the ball list the equipped ball, unless
// the match has given them already. Without an account nothing is equipped and the golfer
// plays with the map's own driver.
class AccountLoadout : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Vantor
