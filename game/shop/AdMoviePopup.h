#pragma once
#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The home screen's video-ad reward offer: what the next video gives (coins, jewels or a
// ball, one known or a random one) with a confirm and a cancel action.
class AdMoviePopup : public UIPopup {
public:
    Engine::Ref<Engine::Text> textCoin;
    Engine::Ref<Engine::Text> textJewelry;
    Engine::Ref<Engine::Image> imageBall;
    Engine::Ref<Engine::Text> textBall1;
    Engine::Ref<Engine::Text> textBall2;
    Engine::Ref<Engine::GameObject> jewelryObject;
    Engine::Ref<Engine::GameObject> normalBallObject;
    Engine::Ref<Engine::GameObject> randomBallObject;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    // The popup with its title text key, hidden, under `parent`.
    static AdMoviePopup* Build(Engine::World& world, Engine::GameObject* parent, const char* name,
                               const std::string& titleKey);

    void Show(int coin, int jewelry, const std::string& spriteBall, int ballCount, bool randomBall,
              std::function<void()> onConrimAction, std::function<void()> onCancelAction);
    void OnConfirmButtonClick();
    void OnCancleButtonClick();
};

}  // namespace Vantor::UI
