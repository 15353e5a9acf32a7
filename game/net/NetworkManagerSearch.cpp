// The search half of the connection manager: how a 1-vs-1 game finds its two devices.
#include <cstdlib>

#include "engine/scene/World.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchMakingAccount.h"
#include "game/net/MatchMakingScreen.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/InterfaceManager.h"
#include "services/analytics/Analytics.h"
#include "services/relay/IRelayLink.h"
#include "services/relay/RelayClient.h"

namespace Vantor {

namespace {

// The screen is shown only when a MatchMakingScreen is registered under "match". With no interface
// manager or no such screen the call does nothing, and the friend match starts that use it carry
// on without one.
void ShowMatchScreen() {
    if (InterfaceManager* im = InterfaceManager::InstanceOrNull())
        if (im->GetUIComponent<MatchMakingScreen>("match")) im->Show("match", true);
}

}  // namespace

// ---- the figures ----------------------------------------------------------------------

void NetworkManager::SetMatchProprtes(int newAiMatchCount, float newSearchTime) {
    // aiMatchCount limits how many further listings a hosting device makes before the computer
    // steps in, and matchSearchIntervalTime is the pause before each of them. OnSearchListed and
    // WaitForResearchMatchList read them at each pass, so new figures also reach a search that is
    // already running.
    aiMatchCount = newAiMatchCount;
    matchSearchIntervalTime = newSearchTime;
}

// The width of the accepted band depends on the first score alone. At 500 points a match rated 699
// passes and one rated 700 does not, as the difference must stay below 200. At 1000 points the
// band runs from 501 to 1499. From 3000 points only the lower side is limited, so 3000 accepts
// 2501 and everything above it.
bool NetworkManager::CheckEloScore(int eloScore, int matchEloScore) {
    const int d = matchEloScore - eloScore;
    if (eloScore < 600) return std::abs(d) < 200;
    if (eloScore < 3000) return std::abs(d) < 500;
    return d >= -499;
}

// The map needs a row in the account's map table whose point limit and fee are both met. A row
// with a limit of 1000 and a fee of 200 admits 1000 points with 200 coins, but not 999 points or
// 199 coins. The all-in and quick names are placeholders rather than courses, so they are turned
// down before the table is read.
bool NetworkManager::CanEnterMap(const std::string& mapName) const {
    if (mapName == AllInMapName || mapName == QuickMapName) return false;
    MatchMakingAccount& account = MatchMakingAccount::Of(world());
    const int coins = account.GetCoin();
    for (const MatchMakingAccount::MapUIData& row : account.MapUIDatas())
        if (row.enterTeeName == mapName && row.entryrestrictionspoint <= eloScore &&
            row.entryfee <= coins)
            return true;
    return false;
}

// ---- starts ---------------------------------------------------------------------------

void NetworkManager::StartQuickMatch(EGameType, EModeType, ERuleType) {
    // A quick match never interrupts a running search or game. StartMatch differs here: it logs
    // the old state, clears it and goes on.
    if (networkState != ENetworkState::None) return;
    PublishPresence("Matched");
    matchSearchingCount = 0;
    isAllIn = false;
    isQuickMatch = true;
    isDisconnectPlayer = false;
    SetupStart(EGameType::Multiplay, EModeType::Multiplay, "", "");
    MatchMakingAccount& account = MatchMakingAccount::Of(world());
    // The ticket comes before the filter because the filter is its text form. A quick search lists
    // with an empty filter, but CreateRelayMatch still uses this text as the match name, so other
    // devices can read the map name and version from it.
    matchTicket = {"Multiplay", QuickMapName, account.MatchVersion()};
    matchNameFilter = MatchTicket::ConvertMatchTicketToString(matchTicket);
    Engine::Ref<NetworkManager> self(this);
    // The search begins only when the title data request answers. The manager may be gone by then,
    // so the callback holds a Ref and does nothing once that reads null.
    account.GetMaintanenceTitleData([self] {
        if (NetworkManager* n = self.Get()) n->StartMultyplayGame();
    });
}

void NetworkManager::StartMatch(EGameType gameType, EModeType modeType, ERuleType,
                                const std::string& enterSceneName,
                                const std::string& enterMapName) {
    if (networkState != ENetworkState::None) {
        world().log.Info("NetworkState is Not None");
        networkState = ENetworkState::None;
    }
    PublishPresence("Matched");
    matchSearchingCount = 0;
    isDisconnectPlayer = false;
    isQuickMatch = false;
    SetupStart(gameType, modeType, enterMapName, enterSceneName);
    // The all-in choice is known only by its map name. BuildProfileSnapshot later asks IsAllIn and
    // then sends an empty map name, which tells the receiver that no map is fixed yet.
    isAllIn = enterMapName == AllInMapName;
    MatchMakingAccount& account = MatchMakingAccount::Of(world());
    matchTicket = {ToString(gameType), enterMapName, account.MatchVersion()};
    matchNameFilter = MatchTicket::ConvertMatchTicketToString(matchTicket);
    SelectMapRecord(enterMapName);
    Engine::Ref<NetworkManager> self(this);
    account.GetMaintanenceTitleData([self] {
        if (NetworkManager* n = self.Get()) n->StartMultyplayGame();
    });
}

void NetworkManager::StartFriendMatch() {
    if (networkState != ENetworkState::None) return;
    PublishPresence("WaitMatch");
    ShowMatchScreen();
    isQuickMatch = true;
    isAllIn = false;
    isDisconnectPlayer = false;
    SetupStart(EGameType::Multiplay, EModeType::Multiplay, "", "");
    MatchMakingAccount& account = MatchMakingAccount::Of(world());
    // The name consists of this account's id and a fixed ending. The invited device builds the
    // same text in OnJoinedFriendMatch from the inviter's id, so both sides must keep the ending
    // identical.
    matchNameFilter = MatchAccount::Of(world()).GetPlayerInfoData().playfabId + "-FriendMatch";
    Engine::Ref<NetworkManager> self(this);
    account.GetMaintanenceTitleData([self] {
        if (NetworkManager* n = self.Get()) n->CreateFriendMatchRoom();
    });
}

// Pregame lasts until the relay has made the match, and CreateRelayMatch then moves the state to
// Search. No ticket is involved, as the invited device finds this match by its exact name.
void NetworkManager::CreateFriendMatchRoom() {
    networkState = ENetworkState::Pregame;
    if (!StartMatchMaker()) {
        world().log.Error("[NetworkManager] Faild Create Match");
        return;
    }
    CreateRelayMatch(true);
}

void NetworkManager::OnJoinedFriendMatch(const std::string& nameFilter) {
    ShowMatchScreen();
    PublishPresence("WaitMatch");
    isQuickMatch = true;
    isAllIn = false;
    isDisconnectPlayer = false;
    SetupStart(EGameType::Multiplay, EModeType::Multiplay, "", "");
    // Pregame must be set before ListMatches, which reads the state to decide whether the answer
    // goes to OnFriendListed or to OnSearchListed.
    networkState = ENetworkState::Pregame;
    matchNameFilter = nameFilter + "-FriendMatch";
    matchSearchingCount = 0;
    if (!StartMatchMaker()) {
        OnFriendListed({Services::RelayErrorCode::NotConnected, "no relay"}, {});
        return;
    }
    // The relay is asked with the bare id, while matchNameFilter keeps the full name for the exact
    // comparison in OnFriendListed.
    ListMatches(matchPageSize, nameFilter);
}

// ---- the relay ------------------------------------------------------------------------

bool NetworkManager::StartMatchMaker() {
    StopMatchMaker();
    std::unique_ptr<Services::IRelayLink> link = relayLink_ ? relayLink_() : nullptr;
    if (!link) {
        world().log.Error("[NetworkManager] No relay match-making service");
        return false;
    }
    Services::RelayClientSettings settings;
    Engine::World* w = &world();
    settings.log = [w](const std::string& line) { w->log.Info(line); };
    matchMaker_ = std::make_unique<Services::RelayClient>(world(), std::move(link), settings);
    Engine::Ref<NetworkManager> self(this);
    matchMaker_->SetOnMatchClosed([self](const Services::RelayError& why) {
        if (NetworkManager* n = self.Get())
            n->world().log.Info("Relay match closed: " + why.reason);
    });
    return matchMaker_->Start();
}

void NetworkManager::StopMatchMaker() {
    if (!matchMaker_) return;
    // Stopping drops this device's connection to its match.
    matchMaker_->Stop();
    matchMaker_.reset();
}

// Both halves are needed: a local server alone may be a game against the computer, and a relay
// match alone may be one this device joined as a client.
bool NetworkManager::HostsRelayMatch() const {
    if (!matchMaker_ || !isServerActive()) return false;
    auto match = matchMaker_->CurrentMatch();
    return match && match->isHost;
}

// JoinListed records each match it tries, whatever the outcome. Skipping those here keeps a search
// from returning to a host that has just failed to answer.
bool NetworkManager::TriedBefore(uint64_t networkId) const {
    for (const auto& m : enterMatchedInfoList)
        if (m.networkId == networkId) return true;
    return false;
}

void NetworkManager::ListMatches(int pageSize, const std::string& filter) {
    if (!matchMaker_) return;
    Services::RelayListRequest list;
    list.page = matchPageNum;
    list.pageSize = pageSize;
    list.nameFilter = filter;
    list.leaveOutPrivate = true;
    list.ratingTarget = eloScore;
    list.domain = 0;
    // The kind of listing is fixed when the request leaves, since networkState may have changed by
    // the time the answer arrives.
    const bool friendListing = networkState == ENetworkState::Pregame;
    Engine::Ref<NetworkManager> self(this);
    matchMaker_->ListMatches(list, [self, friendListing](
                                       const Services::RelayError& error,
                                       const std::vector<Services::RelayMatchInfo>& matches) {
        NetworkManager* n = self.Get();
        if (!n) return;
        if (friendListing)
            n->OnFriendListed(error, matches);
        else
            n->OnSearchListed(error, matches);
    });
}

// Needs a live matchMaker_, which both callers make sure of first. Making the match on the relay
// and starting the host on its transport count as one step: if either fails, a friend match is
// closed down with a notice, while an ordinary search turns to the computer opponent.
void NetworkManager::CreateRelayMatch(bool friendMatch) {
    Services::RelayCreateRequest create;
    create.name = matchNameFilter;
    create.size = 2;
    create.listed = true;
    create.rating = eloScore;
    create.domain = 0;
    Engine::Ref<NetworkManager> self(this);
    matchMaker_->CreateMatch(create, [self, friendMatch](const Services::RelayError& error,
                                                         const Services::RelayCurrentMatch&) {
        NetworkManager* n = self.Get();
        if (!n) return;
        // The match made, this device hosts it.
        bool ok = error.Ok() && n->matchMaker_ && n->StartHost(n->matchMaker_->CreateTransport());
        if (!ok) {
            n->world().log.Error("[NetworkManager] Faild Create Match");
            if (friendMatch) {
                // Nobody can join a match that was not made: the invitation ends.
                if (n->isServerActive()) n->StopHost();
                n->StopMatchMaker();
                n->OnFriendMatchLeft();
            } else {
                n->SetupAIPlayer();
            }
            return;
        }
        if (friendMatch) {
            n->world().log.Info("Create Friend Match Complete");
            // A friend match starts no further listing. The host simply waits for the invited
            // device to come in.
            n->networkState = ENetworkState::Search;
            MatchAccount::Of(n->world()).ReportAchievement("FriendMatch", 1);
            return;
        }
        n->world().log.Info("Create Match Complete");
        // The search goes on while this device hosts. Two devices that found nothing at the same
        // moment both become hosts, and they can meet only if one of them lists again and gives up
        // its own match.
        n->StartCoroutine(n->WaitForResearchMatchList());
    });
}

// ---- one search -----------------------------------------------------------------------

void NetworkManager::ResetNetwork() {
    // A host also has a local client, so the server test comes first and StopHost ends both sides.
    // The plain client branch is only for a device that joined somebody else's match.
    if (isServerActive())
        StopHost();
    else if (isClientActive())
        StopClient();
    StopMatchMaker();
    world().log.Info("connectedPlayers Count : " + std::to_string(connectedPlayers.size()));
    // Participants are marked in Player::OnStartClient to survive scene changes, so loading
    // another scene would not remove them. Leftovers are destroyed here, or the next pairing would
    // count them as connected.
    for (int i = 0; i < ConnectPlayerCount(); ++i) {
        if (!connectedPlayers[i]) continue;
        world().log.Info("connectedPlayers : Clear , Num : " + std::to_string(i));
        world().Destroy(&connectedPlayers[i]->gameObject());
    }
    connectedPlayers.clear();
}

// Entry point of each new search, also after a failed or stalled join. The old connection has to
// be cleared before the new relay client is made, because ResetNetwork stops whichever client is
// current.
void NetworkManager::StartMultyplayGame() {
    ResetNetwork();
    networkState = ENetworkState::Search;
    if (!StartMatchMaker()) {
        SetupAIPlayer();
        return;
    }
    ListMatches(1, isQuickMatch ? std::string() : matchNameFilter);
}

// Returns the index of the first listed match that fits, or -1. Apart from choosing, it also
// stores the map and scene that follow from the choice, so a result of 0 or more should lead
// straight to JoinListed.
int NetworkManager::AcceptListedMatch(const std::vector<Services::RelayMatchInfo>& matches) {
    const auto own = matchMaker_ ? matchMaker_->CurrentMatch() : std::nullopt;
    for (size_t i = 0; i < matches.size(); ++i) {
        const Services::RelayMatchInfo& m = matches[i];
        // Exactly one participant means a host still waiting for its opponent. An empty match has
        // no host to play, and one with two is full.
        if (m.currentSize != 1) continue;
        // A device that already hosts may find its own match in the listing and must not join
        // itself.
        if (own && own->networkId == m.networkId) continue;
        if (TriedBefore(m.networkId)) continue;
        if (!CheckEloScore(m.averageRating)) continue;
        MatchTicket::Read read = MatchTicket::ConvertMatchTicket(m.name);
        if (!read.readable) {
            world().log.Error("Error Catch");
            continue;
        }
        if (!read.ticket) continue;
        const MatchTicket& listed = *read.ticket;
        // Devices with different match versions are never paired, whatever their maps.
        if (listed.matchVersion != matchTicket.matchVersion) continue;
        if (matchTicket.mapName == QuickMapName) {
            // When both sides search quickly, neither names a map. The stored names are emptied so
            // that no map from an earlier attempt goes out with the profile.
            if (listed.mapName == QuickMapName) {
                matchMapName.clear();
                enterMatchSceneName.clear();
                return static_cast<int>(i);
            }
            // A quick search may also join a host waiting on a particular map, but then this
            // device takes over that map and must meet its points and fee.
            if (!CanEnterMap(listed.mapName)) continue;
            matchMapName = listed.mapName;
            enterMatchSceneName = MatchMakingAccount::Of(world()).GetEnterSceneName(listed.mapName);
            SelectMapRecord(matchMapName);
            return static_cast<int>(i);
        }
        if (matchTicket.mapName == AllInMapName) {
            matchMapName.clear();
            enterMatchSceneName.clear();
            return static_cast<int>(i);
        }
        if (isQuickMatch || listed.mapName == matchTicket.mapName) return static_cast<int>(i);
    }
    return -1;
}

void NetworkManager::OnSearchListed(const Services::RelayError& error,
                                    const std::vector<Services::RelayMatchInfo>& matches) {
    if (!error.Ok()) world().log.Warning("[NetworkManager] Listing failed: " + error.reason);
    // The answer can arrive after the search was cancelled or the game began, so the state is
    // tested before a match is accepted and again before anything new is started.
    if (networkState == ENetworkState::Search) {
        int accepted = AcceptListedMatch(matches);
        if (accepted >= 0) {
            JoinListed(matches[accepted]);
            return;
        }
    }
    matchPageNum = static_cast<int>(matches.size()) < matchPageSize ? 0 : matchPageNum + 1;
    if (networkState != ENetworkState::Search) return;
    // With aiMatchCount at 3, the first three listings made while hosting raise the count from 0
    // to 3 and wait again. The fourth finds 3 and brings in the computer. Counting the pause after
    // the match was made, that is four intervals, or 20 seconds at 5 seconds each.
    if (HostsRelayMatch()) {
        if (matchSearchingCount >= aiMatchCount) {
            SetupAIPlayer();
            return;
        }
        ++matchSearchingCount;
        StartCoroutine(WaitForResearchMatchList());
        return;
    }
    if (!matchMaker_ || !matchMaker_->IsStarted()) {
        // The relay is out of reach: nobody can be found.
        SetupAIPlayer();
        return;
    }
    CreateRelayMatch(false);
}

void NetworkManager::JoinListed(const Services::RelayMatchInfo& match) {
    if (HostsRelayMatch()) {
        // The own match from an earlier pass ends.
        OnRemoveConnectPlayerAll();
        StopHost();
        StartMatchMaker();
    }
    // Recorded before the request is sent, so that a join which fails and leads to a new search
    // skips this match next time.
    enterMatchedInfoList.push_back(match);
    if (!matchMaker_) {
        OnMatchJoined({Services::RelayErrorCode::NotConnected, "no relay"});
        return;
    }
    Services::RelayJoinRequest join;
    join.networkId = match.networkId;
    join.rating = 0;
    join.domain = 0;
    Engine::Ref<NetworkManager> self(this);
    matchMaker_->JoinMatch(join, [self](const Services::RelayError& error,
                                        const Services::RelayCurrentMatch&) {
        if (NetworkManager* n = self.Get()) n->OnMatchJoined(error);
    });
}

void NetworkManager::OnMatchJoined(const Services::RelayError& error) {
    // The match joined, this device is a client of its host.
    if (!error.Ok() || !matchMaker_ || !StartClient(matchMaker_->CreateTransport())) {
        world().log.Error("[NetworkManager] Faild Match Joined");
        OnResearchMatch();
        return;
    }
    world().log.Info("Join Match Complete");
    AppEvent("MatchPlayUser");
    // Only one room check may run. One left from an earlier join would otherwise fire during this
    // pairing and tear it down too early.
    StopCoroutine(joinedCheck_);
    joinedCheck_ = StartCoroutine(WaitForCheckRoom());
}

void NetworkManager::OnFriendListed(const Services::RelayError& error,
                                    const std::vector<Services::RelayMatchInfo>& matches) {
    if (!error.Ok()) world().log.Warning("[NetworkManager] Listing failed: " + error.reason);
    if (!matches.empty()) {
        AppEvent("MatchFriend");
        const auto own = matchMaker_ ? matchMaker_->CurrentMatch() : std::nullopt;
        for (const Services::RelayMatchInfo& m : matches) {
            // The listing holds every name containing the inviter's id: only the
            // inviter's own friend match is the one.
            if (m.name != matchNameFilter) continue;
            if (m.currentSize != 1) continue;
            // The tests are the same as in a normal search, but rating and version are not
            // compared, as an invitation already settles who plays.
            if (own && own->networkId == m.networkId) continue;
            if (TriedBefore(m.networkId)) continue;
            JoinListed(m);
            MatchAccount::Of(world()).ReportAchievement("FriendMatch", 1);
            return;
        }
    }
    OnFriendMatchLeft();
}

void NetworkManager::OnFriendMatchLeft() {
    Engine::Ref<NetworkManager> self(this);
    std::function<void()> confirm = [self] {
        if (NetworkManager* n = self.Get()) n->OnHideMatchScreen();
    };
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    // The screen is closed once the player confirms the notice. If no notice can be shown there is
    // nobody to confirm it, so the same step runs at once and the player is not left on the
    // waiting screen.
    if (!im || !im->ShowNotice(im->PopupText("FRIEND_MATCH_LEFT"), confirm)) confirm();
}

void NetworkManager::OnHideMatchScreen() {
    if (MatchMakingScreen* screen = MatchScreen())
        screen->OnBackButtonClick();
    else if (InterfaceManager* im = InterfaceManager::InstanceOrNull())
        im->Hide("match");
    ResetNetwork();
    matchGameType = EGameType::None;
    networkState = ENetworkState::None;
    PublishPresence("Idle");
}

void NetworkManager::OnResearchMatch() {
    // A new search: what broke the last pairing is behind it.
    isDisconnectPlayer = false;
    // Only a joined client is taken down here. A device that is hosting is stopped a moment later
    // by ResetNetwork inside StartMultyplayGame.
    if (!isServerActive()) {
        if (isClientActive()) StopClient();
        StopMatchMaker();
    }
    if (MatchMakingScreen* screen = MatchScreen()) screen->OnRestart();
    StartMultyplayGame();
}

Engine::Routine NetworkManager::WaitForResearchMatchList() {
    co_await Engine::WaitForSeconds{matchSearchIntervalTime};
    // The state may have changed during the pause, through a pairing or a cancelled search, and
    // then no further listing goes out.
    if (networkState != ENetworkState::Search) co_return;
    world().log.Info("On Research Match List");
    ListMatches(1, isQuickMatch ? std::string() : matchNameFilter);
}

// Guards against a join that leads nowhere. If the state is still Search after
// matchJoinedWaitTime, the match is left and the search starts over with a fresh count. When
// LeaveRelayMatch returns true it has been handed the restart, so the routine must not start a
// second one itself.
Engine::Routine NetworkManager::WaitForCheckRoom() {
    co_await Engine::WaitForSeconds{matchJoinedWaitTime};
    joinedCheck_ = {};
    if (networkState != ENetworkState::Search) co_return;
    matchSearchingCount = 0;
    if (LeaveRelayMatch(&NetworkManager::StartMultyplayGame)) co_return;
    if (isClientActive()) StopClient();
    StopMatchMaker();
    StartMultyplayGame();
}

// ---- the computer opponent ------------------------------------------------------------

void NetworkManager::SetupAIPlayer() {
    AppEvent("MatchPlayAi");
    // Leaving the relay first means no other device can still find and join this match while the
    // computer takes the second place.
    StopMatchMaker();
    matchGameType = EGameType::AIPlay;
    // Without a host of its own (its relay match was refused) this device plays
    // the computer on a local one.
    if (!isServerActive() && !StartHost(nullptr))
        world().log.Error("[NetworkManager] The game against the computer did not start");
    StartCoroutine(WaitForCreateAIPlayer());
}

Engine::Routine NetworkManager::WaitForCreateAIPlayer() {
    // The host's own participant has to be present before the computer joins. The loop pauses 41
    // times for a quarter of a second, about 10 seconds in all, and gives up earlier if the server
    // stops, which also covers a StartHost that failed in SetupAIPlayer.
    for (int tries = 0; ConnectPlayerCount() < 1; ++tries) {
        if (!isServerActive() || tries > 40) {
            world().log.Error("[NetworkManager] No participant for the computer to join");
            co_return;
        }
        co_await Engine::WaitForSeconds{0.25f};
    }
    Engine::GameObject* ai = aiPlayerFactory_ ? aiPlayerFactory_(world()) : nullptr;
    if (!ai) {
        world().log.Error("[NetworkManager] No computer participant template");
        co_return;
    }
    Spawn(ai);
}

void NetworkManager::UnlistMatch() {
    // Without a current relay match, as in a game against the computer, there is nothing to take
    // off the list.
    auto match = matchMaker_ ? matchMaker_->CurrentMatch() : std::nullopt;
    if (!match) return;
    Engine::Ref<NetworkManager> self(this);
    matchMaker_->SetMatchListed(match->networkId, false, 0, [self](const Services::RelayError&) {
        if (NetworkManager* n = self.Get()) n->world().log.Info("Hide Match List");
    });
}

}  // namespace Vantor
