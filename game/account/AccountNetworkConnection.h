#pragma once
#include "game/account/AccountConnection.h"

namespace Engine {
class World;
}

// Sign-in and the account load reach the connection manager through this: the
// tutorial of a first start, the match-making figures of the title data and
// the two sides of a friend match.
class AccountNetworkConnection : public AccountConnection {
public:
    // Makes it the World's answer to the account.
    static void Install(Engine::World& world);

    void StartTutorial() override;
    void SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) override;
    void StartFriendMatch() override;
    void OnJoinedFriendMatch(const std::string& nameFilter) override;
    bool IsNetworkIdle() override;
};
