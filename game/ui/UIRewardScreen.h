#pragma once
#include "game/core/UIBase.h"

namespace Vantor::UI {

// The result screen ("reward").
class UIRewardScreen : public UIBase {
public:
    bool disconnectView = false;
    // The opponent has left: no rematch.
    void OnDisconnectUI() { disconnectView = true; }
};

}  // namespace Vantor::UI
