#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/RewardGrantData.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class DailyRewardItem;

// The seven-day login reward popup: asks the back-end which day of the cycle today is and
// whether its reward was taken, draws the seven slots, and claims today's reward directly
// or after a rewarded video. Days 3 and 7 end on the reward box screen (Bronze, Silver);
// the other days show a short effect and the popup closes by itself.
class DailyRewardController : public Engine::Component {
public:
    using DailyBoxData = RewardGrantData;
    static constexpr float EffectSeconds = 2.f;

    std::optional<DailyBoxData> d;
    std::vector<Engine::Ref<DailyRewardItem>> dailyRewardItemList;
    bool getData = false;
    int loginDay = 0;
    bool loginReward = false;
    Engine::Ref<Engine::GameObject> getButton, videoButton, closeButton;
    std::vector<Engine::Ref<Engine::GameObject>> effectList;

    // The popup in the game's look, hidden, under `parent`. The day rewards are the texts
    // the back-end expects as "conditionValue".
    static DailyRewardController* Build(Engine::World& world, Engine::GameObject* parent);

    // At the end of the start-up load: reads the login days; the popup opens by itself
    // while today's reward is open.
    void FristLoginDailyReward();
    // A main scene built again after a game: reads the login days so the home tab's mark
    // shows while today's reward is open; the popup stays closed.
    void RefreshNewMark();
    void SetDailyRewardItemList();
    void DailyGetButton();
    void DailyVideoButton();
    void DailyCloseButton();

    static bool IsBoxDay(int day) { return day == 2 || day == 6; }

private:
    void GetLoginDays();
    void CompleteGetLoginDays(const Services::CloudFunctionResult& result);
    void UpdateList();
    void DailyRewardNetwork();
    void DailyVideoRewardNetwork();
    void SendClaim(bool afterVideo);
    void DailyRewardNetworkComplete(const Services::CloudFunctionResult& result, bool afterVideo);
    void CompleteDailyVideo(bool result);
    void ShowClaimed();
    Engine::Routine effectOff();
    void SetPopupActive(bool active);

    bool busyShown_ = false;
    bool openWhenOpen_ = true;  // the popup opens by itself on a reply with today's reward open
};
