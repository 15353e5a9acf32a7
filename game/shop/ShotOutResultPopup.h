#pragma once
#include <chrono>
#include <string>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The end of a box challenge: how long its reward stays locked, another try after a
// rewarded video, or the way back to the main scene.
class ShotOutResultPopup : public UIPopup {
public:
    Engine::Ref<Engine::Text> textTimer;
    // The challenge's map name.
    std::string teeName;

    // The popup, hidden, under `parent`.
    static ShotOutResultPopup* Build(Engine::World& world, Engine::GameObject* parent);
    // What the timer reads with `remaining` left: whole minutes and seconds, the last
    // minute's seconds rounded up; nothing once the time has passed.
    static std::string TimerText(std::chrono::milliseconds remaining);

    void Setup(const std::string& shotoutMapName);
    void Show(bool bPlayAnim) override;
    void Update() override;

    void OnExitButtonClick();
    void OnTryAgainButtonClick();
    void OnShowVideoADComplete(bool isSuccess);
};

}  // namespace Vantor::UI
