#pragma once
#include <string>

#include "services/common/Registered.h"

// What the connection manager asks of the account for a friend match: the own account id
// that names the inviter's relay match ("{0}-FriendMatch"), and stopping the invitation
// poll once an opponent has been found. The account mirror registers itself; without it
// there is no account id and no poll to stop.
class FriendMatchAccount : public Services::Registered<FriendMatchAccount> {
public:
    static constexpr const char* NotAvailable =
        "[FriendMatchAccount] not available: no account, no friend match";
    virtual ~FriendMatchAccount() = default;

    virtual std::string PlayfabID() { return {}; }
    virtual void StopUpdateSharedGroupData() {}
};
