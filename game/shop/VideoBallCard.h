#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/PlayerData.h"
#include "game/account/RewardGrantData.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Text;
class World;
}  // namespace Engine
namespace Vantor::UI {
class UIShop;
}

// One free ball pack a day for a watched video: the ball is drawn from the shop's ball
// cards, the back-end grants it once per server day, and the card counts down to the reset.
class VideoBallCard : public Engine::Component {
public:
    // The last reply's grant: the reward-grant data of the account.
    std::optional<RewardGrantData> d;
    Engine::Ref<Vantor::UI::UIShop> uIShop;
    std::vector<Engine::Ref<Engine::GameObject>> buttons;  // watch, used with the countdown
    Engine::Ref<Engine::Text> timerText;
    std::optional<Services::CatalogItem> c;

    static VideoBallCard* Build(Engine::World& world, Engine::GameObject* parent, float x, float y,
                                Vantor::UI::UIShop* shop);

    void GetVideoBallButton();
    void CompleteVideoBall(bool result);
    void VideoRewardNetwork();
    void Update() override;
    // The watch button while today's video ball is open, the countdown once it is taken.
    void ActiveVideoButton(bool available);

private:
    void CompleteVideoReward(const PlayerData::CloudResult& reply);
};
