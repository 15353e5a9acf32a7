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

    // The profile the in-match panels show: the picture, the two-letter country code and
    // the grade-ranking place (0 when unranked).
    virtual std::string ProfilePicture() const { return {}; }
    virtual std::string CountryCode() const { return {}; }
    virtual int GradeRankNumber() const { return 0; }

    // The in-match screens tell the other device (the host by remote call, a client by
    // command): the ball list opens or closes, a ball is chosen (and applied here too), a
    // ball is used up, an emoticon is sent. Nothing without a connection layer.
    virtual void SendShowBallList() {}
    virtual void SendHideBallList() {}
    virtual void SendBallAbility(const std::string& itemId) { (void)itemId; }
    virtual void SendRemoveUseBall(const std::string& itemId) { (void)itemId; }
    virtual void SendEmoticon(int index) { (void)index; }
    // A ball chosen on either device reaches the golfer to move and its swing screen.
    virtual void SetBallAbility(const std::string& itemId) { (void)itemId; }
};

}  // namespace Vantor
