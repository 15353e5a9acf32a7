#pragma once
#include <string>

#include "services/common/Registered.h"

// What the reward replies ask of the main scene's screens: the not-enough popups, the
// refresh of the home screen's box slots, point box and share button, and the bag list.
// The home screen implements it; without one nothing is shown.
class RewardScreens : public Services::Registered<RewardScreens> {
public:
    static constexpr const char* NotAvailable =
        "[RewardScreens] not available: no home screen, the boxes are not redrawn";
    virtual ~RewardScreens() = default;

    // A popup by id ("jewelryNotEnoughPopup", "coinNotEnoughPopup"); false when absent.
    virtual bool ShowPopup(const std::string& id, bool animate) {
        (void)id, (void)animate;
        return false;
    }
    // The home screen "home": its four slot widgets, its point box, its share button with
    // the reward just taken (0 and 0 when none was).
    virtual void UpdateRewardBox() {}
    virtual void UpdateRewardPointBox() {}
    virtual void UpdateMovieShare(int jewels, int coins) { (void)jewels, (void)coins; }
    // The bag screen's list, as when it is shown.
    virtual void RefreshBag() {}
};
