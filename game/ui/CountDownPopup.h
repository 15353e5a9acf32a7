#pragma once
#include "game/ui/UIPopup.h"

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Vantor::UI {

// The count-down of a turn's last seconds ("CountDown"): a big number in the middle of
// the screen that plays its "Play" beat (a punch of its number) at every show, even while
// it is already shown. It stays off the back-key stack.
class CountDownPopup : public UIPopup {
public:
    // Shows of the current game (each replays the beat).
    int playCount = 0;

    void Show(bool bPlayAnim) override;
    void Show(bool bPlayAnim, const std::string& message) override;
    void Hide(bool bAnimation) override;

    static CountDownPopup* Build(Engine::World& world, Engine::GameObject* parent);

private:
    void Play();
};

}  // namespace Vantor::UI
