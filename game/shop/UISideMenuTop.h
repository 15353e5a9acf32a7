#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Vantor::UI {

class ProfilePopup;
class UIPopup;
class UISideMenuBottom;

// The main scene's top bar: jewel and coin balances (their buttons open the
// shop), the score with its rank badge, the player's picture and flag, and the
// settings button.
class UISideMenuTop : public UIBase {
public:
    Engine::Ref<Engine::Image> optionImage;
    Engine::Ref<UIPopup> settingPopup;
    Engine::Ref<Engine::Text> JewelryText, CoinText;
    Engine::Ref<UISideMenuBottom> uISideMenuBottom;
    Engine::Ref<Engine::Image> imagePlayerProfile, imageRank, imagePictureFrame, userFlag;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<ProfilePopup> profilePopup;
    // The mailbox's and the achievement list's buttons; the mailbox puts its new-mail dot
    // on its own, the achievements' dot is `achievementBadge`.
    Engine::Ref<Engine::GameObject> mailButton, achievementButton, achievementBadge;
    Engine::Event<> onScoreChanged;

    void Initialize() override;
    // Everything the bar shows, again (once the account has loaded).
    void Refresh();
    void UpdateJewelry();
    void UpdateCoin();
    void UpdateScore();
    void SetUserFlag();
    // The picture's frame of the player's place on the grade board.
    void UpdatePictureFrame();
    void OnSettingButtonClick();
    // The player's picture: the own profile card.
    void OnProfileClick();
    void OnJewelryButtonClick();
    void OnCoingButtonClick();
};

}  // namespace Vantor::UI
