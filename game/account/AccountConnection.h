#pragma once
#include <string>

#include "services/common/Registered.h"

// What sign-in and the account load ask of the connection manager: starting the tutorial
// on a first start, the match-making figures of the title data, and the two sides of a
// friend match. Until one is registered nothing starts and the figures are dropped.
class AccountConnection : public Services::Registered<AccountConnection> {
public:
    static constexpr const char* NotAvailable =
        "[AccountConnection] not available: no connection manager, the tutorial does not start";
    virtual ~AccountConnection() = default;

    virtual void StartTutorial() {}
    virtual void SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) {
        (void)aiMatchCount, (void)matchSearchIntervalTime;
    }
    // The inviter hosts the relay match "{own account id}-FriendMatch".
    virtual void StartFriendMatch() {}
    // The invitee joins the relay match of the inviter with this account id.
    virtual void OnJoinedFriendMatch(const std::string& nameFilter) { (void)nameFilter; }
    // No search, match or game is running (the network state is None).
    virtual bool IsNetworkIdle() { return false; }
};
