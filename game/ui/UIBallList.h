#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/MatchBallList.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class World;
}  // namespace Engine

namespace Vantor {
class MatchParticipant;
}

namespace Vantor::UI {

class BallEnhancedScroller;

// The in-match ball list ("ballList"): this device's balls with their counts and the
// opponent's as its device announced them, each on a picker that slides up, a show
// button and a close button. On the local turn the player picks the ball of the next
// shot; the opening, closing, the pick and every used-up ball reach the other device.
class UIBallList : public MatchBallList {
public:
    Engine::Ref<BallEnhancedScroller> myScroller, otherScroller, currentScroller;
    Engine::Ref<Engine::Button> showButton;
    Engine::Ref<Engine::RectTransform> showButtonRectTr;
    Engine::Ref<Engine::Animator> showButtonAnimator;
    Engine::Ref<Engine::Image> ballButtonImage;
    Engine::Ref<Engine::Button> closeButton;
    MatchParticipant* ownerPlayer = nullptr;
    std::vector<std::string> listOtherItemId;
    bool isShootUI = false;
    std::string SelectedItemID;

    void SetupAttribute();
    void HideButton();
    void ShowButton();
    void ShowButtonPresed();
    void ShowButtonReleased();
    void Show() override;
    void Hide() override;
    void ForceHide() override;
    void OnCloseButtonClick();
    void ShootHide() override;
    void ShootShow() override;
    void OnUpdateTemplate(bool isMyTurn) override;
    std::string GetCurrentItemId(bool isMyTurn) const override;
    std::string GetCurrentBallImage(const std::string& id) const override;
    void SetSelectedBallCard(const std::string& itemId);
    void SetSelectedCard(const std::string& itemId);
    void SetupOtherPlayerTemplate(const std::vector<std::string>& ballItems,
                                  const std::string& selectedBallId);
    void SetupMyPlayerTemplate(const std::vector<std::string>& listItemId);
    void RemoveOtherUseBall(const std::string& deleteItemId);
    void UseBallItem() override;
    void OnUpdateBallList(const std::string& itemId);
    void SetForceOtherPlayerBallId(const std::string& id) override;
    void UpdateMyList();
    void UpdateOtherList();
    std::vector<std::string> GetListOtherItemId() const override { return listOtherItemId; }
    bool SelectOtherBall(const std::string& id) override;
    bool HasOtherRows() const override;
    void SetOwnerPlayer(MatchParticipant* player) { ownerPlayer = player; }

    // The list at the bottom of `parent` (a canvas): the two pickers, the show button
    // at the lower right and the close button on the pickers.
    static UIBallList* Build(Engine::World& world, Engine::GameObject* parent);

private:
    MatchParticipant* Owner();
    bool MyTurn() const;
    void ScaleShowButton(float to);
};

}  // namespace Vantor::UI
