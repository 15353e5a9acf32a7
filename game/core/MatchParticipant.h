#pragma once
#include <string>

namespace Vantor {

class Golfer;

// What the match asks of a participant of the game (the connection layer's Player).
class MatchParticipant {
public:
    virtual ~MatchParticipant() = default;
    virtual std::string PlayFabID() const = 0;
    // The participant's score, as the match-making knows it.
    virtual int Score() const = 0;
    virtual void CmdSetReady() = 0;
    virtual void CmdClearReady() = 0;
    virtual void CmdClearRematchReady() = 0;
    // The participant's golfer has entered the course scene on this device.
    virtual void SetReadyInGameScene(Golfer* golfer) = 0;
    // Asks the host for the match state again after a missed round.
    virtual void DoSyncGameDataRequest() = 0;
};

}  // namespace Vantor
