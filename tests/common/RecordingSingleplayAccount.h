#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/modes/SingleplayAccount.h"

// An account for challenge tests: writes one line per request to `calls` ("coin EasyWarmUp
// 3", "box MovingBalloonBox -1") and keeps the callbacks; the test answers them. With
// `answerLock` the lock-time requests (count -1) are answered "ok" at once.
class RecordingSingleplayAccount : public Vantor::SingleplayAccount {
public:
    std::vector<std::string> calls;
    std::vector<CoinCallback> coinReplies;
    std::vector<BoxCallback> boxReplies;
    bool answerLock = true;
    bool tutorialBox = true;
    bool tutorialComplete = false;

    bool Called(const std::string& line) const {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    void GetSingleRewardCoin(const std::string& label, int count, CoinCallback callback) override {
        calls.push_back("coin " + label + " " + std::to_string(count));
        if (count < 0 && answerLock)
            callback("ok", 0);
        else
            coinReplies.push_back(std::move(callback));
    }
    void GetChallengeBox(const std::string& label, int count, BoxCallback callback) override {
        calls.push_back("box " + label + " " + std::to_string(count));
        if (count < 0 && answerLock)
            callback("ok", {});
        else
            boxReplies.push_back(std::move(callback));
    }
    bool IsTutorialBox() const override { return tutorialBox; }
    void SetTutorialComplete() override { tutorialComplete = true; }
};
