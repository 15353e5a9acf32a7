#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/common/Registered.h"

namespace Vantor {

// The screens that end a challenge, which need the account (the course scene's shop layer
// registers them): the warm-up's end popup, the reward-box screen and the challenge result
// popup with its lock time. Each answers false when the scene has no such screen.
class SingleplayScreens : public Services::Registered<SingleplayScreens> {
public:
    static constexpr const char* NotAvailable =
        "[SingleplayScreens] not available: the course shows no challenge results";
    virtual ~SingleplayScreens() = default;

    // The warm-up's end popup with its coin count-up; without its video button once the
    // plays in a row are used up.
    virtual bool ShowSingleEnd(int coin, bool isHideAdButton) {
        (void)coin, (void)isHideAdButton;
        return false;
    }
    // The reward-box screen for granted items (a bronze box); `onClose` runs when it closes.
    virtual bool ShowRewardBox(const std::vector<std::string>& items, std::function<void()> onClose) {
        (void)items, (void)onClose;
        return false;
    }
    // The challenge result popup of the map `teeName`: its lock time, another try after a
    // video, or the way back.
    virtual bool ShowShotOutResult(const std::string& teeName) {
        (void)teeName;
        return false;
    }
};

}  // namespace Vantor
