#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/common/Registered.h"

namespace Vantor {

// What the challenges and the tutorial ask of the account mirror: the warm-up's coins, the
// challenge boxes (a count of -1 restarts the challenge's lock time, a count of 0 or more
// claims the play's reward) and the tutorial's flags. The account implements it; without
// one nothing is asked and no reply ever comes.
class SingleplayAccount : public Services::Registered<SingleplayAccount> {
public:
    static constexpr const char* NotAvailable =
        "[SingleplayAccount] not available: no account, no challenge rewards";
    using CoinCallback = std::function<void(const std::string& result, int coin)>;
    using BoxCallback =
        std::function<void(const std::string& result, const std::vector<std::string>& items)>;
    virtual ~SingleplayAccount() = default;

    // The coins of `label` for `count` successes; the callback gets the result word and
    // the coins won.
    virtual void GetSingleRewardCoin(const std::string& label, int count, CoinCallback callback) {
        (void)label, (void)count, (void)callback;
    }
    // The box of a challenge label ("MovingBalloonBox", "CrossingRiverBox",
    // "DesertHighwayBox"); the callback gets the result word and the granted item ids.
    virtual void GetChallengeBox(const std::string& label, int count, BoxCallback callback) {
        (void)label, (void)count, (void)callback;
    }
    // The tutorial box was never taken.
    virtual bool IsTutorialBox() const { return false; }
    // The tutorial has been played to its end or left.
    virtual void SetTutorialComplete() {}
};

}  // namespace Vantor
