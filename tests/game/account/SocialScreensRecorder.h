#pragma once
// Records what the reward, mail and achievement replies refreshed.
#include "game/account/AccountShop.h"
#include "game/account/SocialScreens.h"

namespace AccountTest {

// Also the shop's view, for the bag list's refresh.
class SocialScreensRecorder : public SocialScreens, public AccountShop {
public:
    void UpdateMapLockUI() override { ++mapLockUpdates; }
    void UpdateBag() override { ++bagUpdates; }
    void SetMailAlarm(bool active) override { mailAlarm = active; }
    void SetAchievementBadge(bool active) override { achievementBadge = active; }
    void SetDailyNew(bool active) override { dailyNew = active; }
    void SetMailCount(int count) override { mailCount = count; }

    int mapLockUpdates = 0, bagUpdates = 0;
    bool mailAlarm = false, achievementBadge = false, dailyNew = false;
    int mailCount = -1;
};

}  // namespace AccountTest
