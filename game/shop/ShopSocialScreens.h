#pragma once
#include "engine/scene/Object.h"
#include "game/account/SocialScreens.h"

namespace Engine {
class GameObject;
}
class DailyRewardController;
class UIMailBox;

// What the reward, mail and achievement replies refresh, on the main scene's screens that
// exist; register it in the World of the scene that holds them.
class ShopSocialScreens : public SocialScreens {
public:
    Engine::Ref<UIMailBox> mailBox;
    Engine::Ref<DailyRewardController> dailyReward;
    Engine::Ref<Engine::GameObject> achievementBadge;
    Engine::Ref<Engine::GameObject> dailyNew;

    void SetMailAlarm(bool active) override;
    void SetMailCount(int count) override;
    void SetAchievementBadge(bool active) override;
    void FristLoginDailyReward() override;
    void SetDailyNew(bool active) override;
};
