#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/modes/SingleplayScreens.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor::UI {

class ShotOutResultPopup;
class SingleEndPopup;

// The course scene's challenge results: the warm-up's end popup, the reward-box screen and
// the result popup of the box challenges, as the single-play mode asks for them.
class ChallengeScreens : public Engine::Component, public SingleplayScreens {
public:
    Engine::Ref<SingleEndPopup> singleEnd;
    Engine::Ref<ShotOutResultPopup> shotOutResult;

    // The three screens under `parent`, registered with the scene's interface manager.
    static ChallengeScreens* Build(Engine::World& world, Engine::GameObject* parent);
    // A rewarded video under the loading overlay; `done` gets whether its reward was
    // granted. Without a video the overlay goes, the player is told and nobody is called.
    static void PlayVideo(Engine::World& world, std::function<void(bool)> done);

    void Awake() override;
    void OnDestroy() override;

    bool ShowSingleEnd(int coin, bool isHideAdButton) override;
    bool ShowRewardBox(const std::vector<std::string>& items, std::function<void()> onClose) override;
    bool ShowShotOutResult(const std::string& teeName) override;
};

}  // namespace Vantor::UI
