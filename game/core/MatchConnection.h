#pragma once
#include <string>

#include "game/core/EGameType.h"
#include "game/core/EModeType.h"
#include "game/core/ENetworkState.h"
#include "game/core/ERuleType.h"
#include "services/common/Registered.h"

struct PlayerInfo;

namespace Vantor {

class MatchParticipant;

// What the match asks of the connection manager: the kind of game, its course, mode and
// rule, and the participants. The connection manager registers itself; without one this
// device plays a game of type None on its own, as its own host, and has no participants.
class MatchConnection : public Services::Registered<MatchConnection> {
public:
    static constexpr const char* NotAvailable =
        "[MatchConnection] not available: no connection manager, a local game of type None";
    virtual ~MatchConnection() = default;

    virtual EGameType GameType() const { return EGameType::None; }
    virtual bool IsAllIn() const { return false; }
    // This device hosts the game (a device on its own does).
    virtual bool IsServer() const { return true; }
    virtual const std::string& MatchMapName() const;
    virtual EModeType MatchModeType() const { return EModeType::None; }
    virtual ERuleType MatchRuleType() const { return ERuleType::None; }
    virtual void SetMatchTeeName(const std::string& tee) { (void)tee; }
    virtual void SetNetworkState(ENetworkState state) { (void)state; }

    // The participants: by connection order, by golfer id, this device's and the other.
    virtual int ConnectPlayerCount() const { return 0; }
    virtual MatchParticipant* ConnectedParticipant(int index) const;
    virtual MatchParticipant* ParticipantByID(int id) const;
    virtual MatchParticipant* OwnParticipant() const;
    virtual MatchParticipant* OtherParticipant() const;
    // Every participant is ready (to start, to play again); never without participants.
    virtual bool IsAllPlayerReady() const { return false; }
    virtual bool IsAllPlayerRematchReady() const { return false; }
    virtual void SetOwnerPlayerReady() {}
    virtual void Disconnect() {}

    // The pairing, as the participants' messages arrive. The host chooses the map of a
    // quick or all-in match from the smaller rating and coin balance, or adopts the
    // client's map and scene; every device takes the host's choice of map; the opponent's
    // finished profile completes the pairing; every participant is ready to change scene.
    virtual void SetupMatchInfo(int otherScore, int otherCoin) {
        (void)otherScore, (void)otherCoin;
    }
    virtual void SetupMatchInfo(const std::string& teeName) { (void)teeName; }
    virtual void SetSyncMatchInfo(const std::string& sceneName, const std::string& mapName) {
        (void)sceneName, (void)mapName;
    }
    virtual void SetConnectedPlayerProfile(const PlayerInfo& info) { (void)info; }
    virtual void ActiveChangedScene() {}

    bool IsMultiPlay() const { return GameType() == EGameType::Multiplay; }
    bool IsAIPlay() const { return GameType() == EGameType::AIPlay; }
    bool IsSinglePlay() const { return GameType() == EGameType::Singleplay; }
    bool IsTutorial() const { return GameType() == EGameType::Tutorial; }
    // Test play also covers a game of type None and the tutorial.
    bool IsTestPlay() const {
        EGameType t = GameType();
        return t == EGameType::Testplay || t == EGameType::None || t == EGameType::Tutorial;
    }
};

}  // namespace Vantor
