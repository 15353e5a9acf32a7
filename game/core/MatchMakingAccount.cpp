/*
 * Both lookups scan the rows MapUIDatas() returns, in order, so an account that overrides that
 * list feeds both; with no rows each returns an empty string.
 */
#include "game/core/MatchMakingAccount.h"

std::string MatchMakingAccount::GetEnterSceneName(const std::string& mapName) const {
    for (const MapUIData& row : MapUIDatas())
        if (row.enterTeeName == mapName) return row.enterSceneName;
    return {};
}

std::string MatchMakingAccount::GetEnterTeeName(int score, int coins,
                                                const std::function<int(int)>& pick) const {
    std::vector<MapUIData> open;
    for (const MapUIData& row : MapUIDatas()) {
        // The quick-match and all-in rows are entries, not courses.
        if (row.enterTeeName == "Quick" || row.enterTeeName == "All In") continue;
        if (row.enterSceneName.empty() || !row.feeMap) continue;
        // Both limits are inclusive: score 100 with 50 coins opens a row asking exactly 100 and
        // 50.
        if (row.entryrestrictionspoint <= score && row.entryfee <= coins) open.push_back(row);
    }
    if (open.empty()) return {};
    // Without a picker, or with an index out of range (3 for three rows), the first open row is
    // taken.
    int i = pick ? pick(static_cast<int>(open.size())) : 0;
    if (i < 0 || i >= static_cast<int>(open.size())) i = 0;
    return open[i].enterTeeName;
}
