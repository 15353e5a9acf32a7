#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
namespace Vantor::UI {
class FourRewardPopup;
class UIPopup;
}  // namespace Vantor::UI

// One of the home screen's four timed reward-box slots. It draws the account mirror's
// copy of the slot (bought or not, empty, waiting, running, ready) and turns taps into the
// mirror's slot requests; what it works out itself is the countdown text, the open-now
// price with its discount for the time already waited, and the next ad cut's text.
class RewardBox : public Engine::Component {
public:
    int RewardBoxIndex = 0;
    int rewardBoxType = 0;
    std::string rewardBoxName = "BRONZE BOX";
    Engine::Ref<Engine::GameObject> gameObjectNone;
    Engine::Ref<Engine::GameObject> gameObjectPurchase;
    Engine::Ref<Engine::GameObject> gameObjectOpen;
    Engine::Ref<Engine::GameObject> gameObjectBox;
    Engine::Ref<Engine::GameObject> gameObjectUnlockButton;
    Engine::Ref<Engine::GameObject> gameObjectTimerButton;
    Engine::Ref<Engine::GameObject> gameObjectAdVidoeButton;
    Engine::Ref<Engine::Text> textPurchaseJewelry;
    Engine::Ref<Engine::Text> substractTimeText;
    Engine::Ref<Engine::Text> textTimerJewelry;
    Engine::Ref<Engine::Text> textTimerHour;
    Engine::Ref<Vantor::UI::FourRewardPopup> uITimeClearOpenPopup;
    Engine::Ref<Vantor::UI::UIPopup> uIBuyPopup;
    std::vector<Engine::Ref<Engine::Image>> rewardBoxImageList;
    // The open-now cache of the running box.
    std::string rewardBoxAddTime;
    int totalRewardMin = 0;
    int totalRewardJewelry = 0;
    int rewardJewelry = 0;
    int discountJewelry = 0;
    float tickTime = 1.0f;

    // The slot's look as code, under `parent`: the groups, buttons and labels wired.
    static RewardBox* Create(Engine::World& world, Engine::GameObject* parent, int index,
                             Engine::Vector2 at);
    // The box pictures by type − 1, the waiting box last: the scene's list, else the game's.
    static std::string BoxSprite(int entry);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void UpdateTick();
    void SetRewardBoxImage();
    void SetNeedPurchase(int jewelry);
    void SetNone();
    void SetLock();
    void SetOpen();
    void SetTimer(const std::string& strRewardBox);
    void SetTimerText();

    void OnUnlockButtonClick();
    void OnUnlockButtonClickForce();
    void OnTimerButtonClick();
    void TimeClearRewardBox();
    void OnOpenButtonClick();
    void OnPurchaseClick();
    void OnPurchaseClickOK();
    void OnShowAdVideo();
    void OnAdVideoComplete(bool success);
    void OnRewardBoxTimerComplete(int index);
    void OnCompleteRewardBox(const Services::CloudFunctionResult& result);

    // The countdown as the slots write it: "{0}h {1:D2}m", minutes rounded up under an hour.
    static std::string TimerText(std::chrono::milliseconds left);

private:
    void SetActive(Engine::Ref<Engine::GameObject>& g, bool on);
    void SetPictures(const std::string& sprite);

    float elapseTime = 0;
    std::array<std::string, 3> timers{"60", "90", "120"};
    Engine::Ref<Engine::GameObject> emptyLabel_;  // the empty slot's word, under a slot to buy
};
