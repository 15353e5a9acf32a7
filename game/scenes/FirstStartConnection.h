#pragma once
#include "game/account/AccountNetworkConnection.h"

// The connection manager's part in sign-in: a first start plays the tutorial
// (the sign-in choice follows its return to the main scene, or comes at once
// when it cannot start); the search figures of the title data and the friend
// match reach the connection manager.
class FirstStartConnection : public AccountNetworkConnection {
public:
    void StartTutorial() override;
};
