/*
 * Forwards each reward, mail or achievement refresh straight to the widget it concerns and keeps
 * no state of its own: a call whose reference is unset is dropped, not stored for later.
 */
#include "game/shop/ShopSocialScreens.h"

#include "engine/scene/GameObject.h"
#include "game/shop/DailyRewardController.h"
#include "game/shop/UIMailBox.h"

void ShopSocialScreens::SetMailAlarm(bool active) {
    if (mailBox) mailBox->SetActiveAlam(active);
}

void ShopSocialScreens::SetMailCount(int count) {
    if (mailBox) mailBox->currentMailCount = count;
}

void ShopSocialScreens::SetAchievementBadge(bool active) {
    if (achievementBadge) achievementBadge->SetActive(active);
}

void ShopSocialScreens::SetDailyNew(bool active) {
    if (dailyNew) dailyNew->SetActive(active);
}

void ShopSocialScreens::FristLoginDailyReward() {
    if (dailyReward) dailyReward->FristLoginDailyReward();
}
