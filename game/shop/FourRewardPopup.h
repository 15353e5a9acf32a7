#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
class RewardBox;

namespace Vantor::UI {

// The slot detail popup: the box's name and picture, and for a running box the time left
// with the open-now price, or for a waiting one the notice to start it; open-now starts a
// waiting box's timer or finishes a running one for jewels.
class FourRewardPopup : public UIPopup {
public:
    struct FourRewardUI {
        Engine::Ref<Engine::GameObject> gameObject;
        Engine::Ref<Engine::GameObject> buttonOpenNow;
        Engine::Ref<Engine::Text> textJewelry;
        Engine::Ref<Engine::GameObject> timer;
        Engine::Ref<Engine::Text> textTimer;
        Engine::Ref<Engine::GameObject> notice;
        Engine::Ref<Engine::Text> boxName;
        Engine::Ref<Engine::Image> boxType;
    };
    std::vector<FourRewardUI> listFourRewardUIs;
    std::vector<Engine::Ref<RewardBox>> listRewardBoxes;
    std::vector<std::string> listTimerStringFormat;

    // The popup with one slot UI per slot, hidden, under `parent`.
    static FourRewardPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Start() override;
    void Show(int index, RewardBox* rewardBox);
    void OnClickOpenNow(int index);

private:
    void SetupSlots();
    void ShowTimer(size_t index, const std::string& state, const RewardBox& box);
};

}  // namespace Vantor::UI
