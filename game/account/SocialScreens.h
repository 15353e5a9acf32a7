#pragma once
#include "services/common/Registered.h"

// The screens that the achievement, mail and one-time reward replies refresh: the home
// screen's map locks (a coin gift can unlock a map), the mailbox's new-mail
// mark, the bottom menu's achievement badge and the seven-day reward. The main scene's screens
// implement it; without them nothing is refreshed.
class SocialScreens : public Services::Registered<SocialScreens> {
public:
    static constexpr const char* NotAvailable =
        "[SocialScreens] not available: no home, bag, mailbox or seven-day reward to refresh";
    virtual ~SocialScreens() = default;

    virtual void UpdateMapLockUI() {}
    virtual void SetMailAlarm(bool active) { (void)active; }
    // The number of mails the player was last shown, as the user data stored it.
    virtual void SetMailCount(int count) { (void)count; }
    virtual void SetAchievementBadge(bool active) { (void)active; }
    // The seven-day login reward's first read of the day, at the end of the start-up load.
    virtual void FristLoginDailyReward() {}
    // The home screen's mark of an open seven-day reward.
    virtual void SetDailyNew(bool active) { (void)active; }
};
