#pragma once
#include "game/ui/SelfDeactivatingTimer.h"

// Switches a reward-box caption off after its set duration.
class RewardBoxTextAniHandler : public SelfDeactivatingTimer {};

