#pragma once
#include "game/ui/SelfDeactivatingTimer.h"

namespace Vantor::UI {

// Switches a reward-box caption off after its set duration.
class RewardBoxTextAniHandler : public SelfDeactivatingTimer {};

}  // namespace Vantor::UI
