#pragma once
#include <string>

#include "game/core/EGameType.h"
#include "game/core/EModeType.h"
#include "game/core/ERuleType.h"
#include "services/common/Registered.h"

namespace Vantor {

// How the home screen starts a game: the connection manager's quick, chosen-map
// and single-play starts, carried out by whoever builds the scenes of the games.
// Each answers false when no game starts.
class MatchEntry : public Services::Registered<MatchEntry> {
public:
    static constexpr const char* NotAvailable =
        "[MatchEntry] not available: no game starts from the home screen";
    virtual ~MatchEntry() = default;

    virtual bool StartQuickMatch(EGameType type, EModeType modeType, ERuleType rule) {
        (void)type, (void)modeType, (void)rule;
        return false;
    }
    virtual bool StartMatch(EGameType type, EModeType modeType, ERuleType rule,
                            const std::string& sceneName, const std::string& mapName) {
        (void)type, (void)modeType, (void)rule, (void)sceneName, (void)mapName;
        return false;
    }
    virtual bool StartSinglePlay(EGameType type, EModeType modeType, ERuleType rule,
                                 const std::string& sceneName, const std::string& mapName) {
        (void)type, (void)modeType, (void)rule, (void)sceneName, (void)mapName;
        return false;
    }
    // The match-making screen was left: the search ends.
    virtual void LeaveSearch() {}
};

}  // namespace Vantor
