#pragma once
#include "game/core/FriendMatchAccount.h"

// The account mirror's side of a friend match, as the connection manager sees it.
class AccountFriendMatch : public FriendMatchAccount {
public:
    std::string PlayfabID() override;
    void StopUpdateSharedGroupData() override;
};
