#pragma once
#include "game/account/AccountConnection.h"

// The connection manager's part in sign-in: a first start plays the tutorial
// (the sign-in choice follows its return to the main scene, or comes at once
// when it cannot start), and the search figures of the title data are kept for
// the match search.
class FirstStartConnection : public AccountConnection {
public:
    void StartTutorial() override;
    void SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) override;

    int aiMatchCount = 5;
    float matchSearchIntervalTime = 4.f;
};
