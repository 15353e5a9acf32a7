#pragma once
#include "game/account/AccountNetworkConnection.h"

// The connection manager's part in sign-in while the game has no tutorial
// scene: a first start goes from the consent straight to the sign-in choice;
// the search figures of the title data reach the connection manager.
class FirstStartConnection : public AccountNetworkConnection {
public:
    void StartTutorial() override;
};
