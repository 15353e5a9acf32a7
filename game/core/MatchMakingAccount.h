#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/common/Registered.h"

// What the connection manager asks of the account mirror (PlayerData) to start and pair
// games: the maintenance check, the match version, the player's rating and coins, the
// map rows with their entry rules, and the friend-invitation refresh. Without an
// account there is no back-end to be in maintenance: the check passes, the version is
// empty, the rating and coins are 0 and no map row exists.
class MatchMakingAccount : public Services::Registered<MatchMakingAccount> {
public:
    static constexpr const char* NotAvailable =
        "[MatchMakingAccount] not available: no account, no maintenance check, no map rows";
    virtual ~MatchMakingAccount() = default;

    // An editor-set map entry row (PlayerData.mapUIDatas).
    struct MapUIData {
        std::string name;
        int entryrestrictionspoint = 0;  // the score needed to enter
        int entryfee = 0;                // the coin fee
        std::string enterSceneName;      // the course scene to load
        std::string enterTeeName;        // the name callers look the row up by
        // A map with an entry rule, whose fee and reward the back-end keeps; the open
        // rows (the quick match, the practice range) are no map a search may draw.
        bool feeMap = true;
    };

    // Runs `passed` once the back-end says neither maintenance nor an update stops the
    // game; otherwise the account shows its notice and `passed` never runs.
    virtual void GetMaintanenceTitleData(std::function<void()> passed) {
        if (passed) passed();
    }
    virtual std::string MatchVersion() const { return {}; }
    virtual int GetScore() const { return 0; }
    virtual int GetCoin() const { return 0; }
    virtual std::vector<MapUIData> MapUIDatas() const { return {}; }
    // The friend-invitation poll stops once a game is paired.
    virtual void StopUpdateSharedGroupData() {}

    // The course scene of the row named `mapName` (by enterTeeName); empty when none.
    virtual std::string GetEnterSceneName(const std::string& mapName) const;
    // A random map row both players may enter with the given score and coins: its
    // enterTeeName, or empty when none qualifies. `pick` draws an index below its argument.
    virtual std::string GetEnterTeeName(int score, int coins,
                                        const std::function<int(int)>& pick) const;
};
