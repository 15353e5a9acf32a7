/*
 * Turns the menu's requests for a game into one map row and hands that row to the startGame
 * callback. Quick and 1-vs-1 requests go through Begin, which settles the map and starts the
 * Search coroutine; after its wait the coroutine puts a computer profile on the match screen,
 * whose callback enters the game. Single play enters directly. The search handle is the shared
 * state: it blocks a second search and tells the late callback whether the player is still
 * waiting.
 */
#include "game/scenes/ComputerMatchSearch.h"

#include <algorithm>
#include <vector>

#include "engine/scene/World.h"
#include "game/account/PlayerData.h"
#include "game/shop/UIMatch.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

namespace {

// The computer as the match-making screen shows it: a rival about the player's score.
PlayerInfo ComputerProfile(const PlayerInfo& own) {
    PlayerInfo info;
    info.name = "Computer";
    info.picture = "profile_default_2";
    // A floor for weak players: an own score of 400 shows a rival of 1000, while 2350 shows 2350.
    info.score = std::max(1000, own.score);
    info.countryCode = "US";
    return info;
}

}  // namespace

void ComputerMatchSearch::Awake() {
    MatchEntry::Register(world(), *this);
}

void ComputerMatchSearch::OnDestroy() {
    MatchEntry::Unregister(world(), *this);
}

bool ComputerMatchSearch::Begin(MapUIData row) {
    // A request made while a search is pending is refused and leaves that search running.
    if (search) return false;
    // A quick or "All In" game plays a map the player's score reaches, chosen here
    // as the host would.
    if (row.enterTeeName.empty() || row.enterTeeName == "All In" ||
        row.enterTeeName == "Quick Match") {
        PlayerData* player = PlayerData::Instance();
        std::vector<const MapUIData*> open;
        for (const MapUIData& r : player->mapUIDatas)
            if (!r.name.empty() && !r.enterTeeName.empty() && r.enterTeeName != "All In" &&
                r.enterTeeName != "Quick Match" &&
                r.entryrestrictionspoint <= player->playerInfoData.score)
                open.push_back(&r);
        if (open.empty()) return false;
        const MapUIData* pick = open[world().random.Range(0, static_cast<int>(open.size()))];
        // Only the names come from the picked row; the game type and mode stay those of the
        // request.
        row.enterTeeName = pick->enterTeeName;
        row.enterSceneName = pick->enterSceneName;
    }
    search = StartCoroutine(Search(row));
    return true;
}

bool ComputerMatchSearch::StartQuickMatch(EGameType type, EModeType modeType, ERuleType) {
    // The tee name stays empty, which Begin takes as the request to choose a map.
    MapUIData row;
    row.gameType = type;
    row.modeType = modeType;
    return Begin(row);
}

bool ComputerMatchSearch::StartMatch(EGameType type, EModeType modeType, ERuleType,
                                     const std::string& sceneName, const std::string& mapName) {
    MapUIData row;
    row.gameType = type;
    row.modeType = modeType;
    row.enterSceneName = sceneName;
    row.enterTeeName = mapName;
    return Begin(row);
}

bool ComputerMatchSearch::StartSinglePlay(EGameType type, EModeType modeType, ERuleType,
                                          const std::string& sceneName,
                                          const std::string& mapName) {
    MapUIData row;
    row.gameType = type;
    row.modeType = modeType;
    row.enterSceneName = sceneName;
    row.enterTeeName = mapName;
    // Enter reports a failed start on the screen, so the result here only says that the request
    // was taken.
    Enter(row);
    return true;
}

void ComputerMatchSearch::LeaveSearch() {
    // Stopping the routine ends the wait. Clearing the handle also covers the time after the
    // routine has ended, when only the match screen's callback is left to start the game.
    if (search) StopCoroutine(*search);
    search.reset();
}

Engine::Routine ComputerMatchSearch::Search(MapUIData row) {
    co_await Engine::WaitForSeconds{searchSeconds};
    auto* im = InterfaceManager::InstanceOrNull();
    auto* match = im ? im->GetUIComponent<UI::UIMatch>("match") : nullptr;
    // With the match screen gone there is nobody to present a rival to; clearing the handle lets a
    // new search begin.
    if (!match || !match->gameObject().activeSelf()) {
        search.reset();
        co_return;
    }
    world().log.Info("Match search found nobody: the computer plays");
    // The callback runs after this routine has finished, so it holds a reference that can be
    // tested and its own copy of the row. The search handle stays set until then.
    Engine::Ref<ComputerMatchSearch> self(this);
    match->SetOtherPlayerProfile(ComputerProfile(PlayerData::Instance()->playerInfoData),
                                 [self, row] {
                                     // Not after the player has backed out.
                                     if (self && self->search) self->Enter(row);
                                 });
}

void ComputerMatchSearch::Enter(const MapUIData& row) {
    // Cleared before the start is tried, so a failed start leaves the component ready for another
    // search.
    search.reset();
    std::string error;
    if (!startGame || !startGame(world(), row, error)) {
        world().log.Error("The game did not start: " + (startGame ? error : "no games here"));
        if (auto* im = InterfaceManager::InstanceOrNull()) {
            im->HideLoading();
            im->ShowError("The game could not start.", {});
        }
    }
}

}  // namespace Vantor
