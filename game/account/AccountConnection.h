#pragma once
#include "services/common/Registered.h"

// What sign-in and the account load ask of the connection manager: starting the tutorial
// on a first start, and the match-making figures of the title data. Until one is
// registered nothing starts and the figures are dropped.
class AccountConnection : public Services::Registered<AccountConnection> {
public:
    static constexpr const char* NotAvailable =
        "[AccountConnection] not available: no connection manager, the tutorial does not start";
    virtual ~AccountConnection() = default;

    virtual void StartTutorial() {}
    virtual void SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) {
        (void)aiMatchCount, (void)matchSearchIntervalTime;
    }
};
