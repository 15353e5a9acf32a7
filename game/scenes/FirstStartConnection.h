#pragma once
#include "game/account/AccountConnection.h"

// The connection manager's part in sign-in while the game has no tutorial
// scene: a first start goes from the consent straight to the sign-in choice,
// and the search figures of the title data are kept for the match search.
class FirstStartConnection : public AccountConnection {
public:
    void StartTutorial() override;
    void SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) override;

    int aiMatchCount = 5;
    float matchSearchIntervalTime = 4.f;
};
