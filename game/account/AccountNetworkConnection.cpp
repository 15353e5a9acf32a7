/*
 * Hands the account's requests to the NetworkManager, looked up on each call. When there is none,
 * the request is dropped without an error or a retry.
 */
#include "game/account/AccountNetworkConnection.h"

#include "game/net/NetworkManager.h"

void AccountNetworkConnection::Install(Engine::World& world) {
    AccountConnection::Install(world, std::make_unique<AccountNetworkConnection>());
}

void AccountNetworkConnection::StartTutorial() {
    if (Vantor::NetworkManager* net = Vantor::NetworkManager::Instance()) net->StartTutorial();
}

void AccountNetworkConnection::SetMatchProprtes(int aiMatchCount, float matchSearchIntervalTime) {
    if (Vantor::NetworkManager* net = Vantor::NetworkManager::Instance())
        net->SetMatchProprtes(aiMatchCount, matchSearchIntervalTime);
}

void AccountNetworkConnection::StartFriendMatch() {
    if (Vantor::NetworkManager* net = Vantor::NetworkManager::Instance()) net->StartFriendMatch();
}

void AccountNetworkConnection::OnJoinedFriendMatch(const std::string& nameFilter) {
    if (Vantor::NetworkManager* net = Vantor::NetworkManager::Instance())
        net->OnJoinedFriendMatch(nameFilter);
}

// A missing manager answers false, not idle, so a caller that waits for idle does not go ahead
// without one. Any state other than None also counts as busy.
bool AccountNetworkConnection::IsNetworkIdle() {
    Vantor::NetworkManager* net = Vantor::NetworkManager::Instance();
    return net && net->NetworkState() == ENetworkState::None;
}
