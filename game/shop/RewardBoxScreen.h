#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "game/core/UIBase.h"
#include "game/shop/CardAtributte.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
class CardList;

namespace Vantor::UI {

// The common end of every reward: a box of the granted kind drops, each tap opens one
// card (the last granted first) whose total counts up, then the result list lays all cards
// out and the next tap sends the box away and runs the result action. The grant itself has
// been applied by the caller; the screen only shows it. The box's moves are timed steps
// that call the same event entry points its animations would.
class RewardBoxScreen : public UIBase {
public:
    struct CardInfo {
        EItemType type = EItemType::None;
        Engine::Color gradeColor = Engine::Color::white();
        std::string itemName;
        std::string itemRank;
        std::string icon;
        std::string upgradeIcon;
        int maxCount = 0;
        int amount = 0;
        int remainingUsed = 0;
        bool canUpgrade = false;
        int upgradeLevel = 0;
        int maxUpgradeLevel = 0;
    };

    // The timings of the box's moves.
    float fadeInDuration = 0.3f;
    float landDuration = 0.5f;
    float firstOpenDuration = 0.6f;
    float openDuration = 0.35f;
    float cardShowDuration = 0.3f;
    float infoShowDuration = 0.2f;
    float countUpDuration = 1.0f;
    float outroDuration = 0.5f;
    float backgroundHideDuration = 0.5f;

    std::vector<Engine::Ref<Engine::GameObject>> arrBoxTr;  // by box kind − 1
    // The boxes and their effects: they fade out with the background as the screen leaves.
    Engine::Ref<Engine::CanvasGroup> boxGroup;
    Engine::Ref<Engine::Image> backGroundImage;
    Engine::Ref<Engine::GameObject> tapToOpenRectTr;
    Engine::Ref<Engine::GameObject> cardAmountRectTr;
    Engine::Ref<Engine::Text> cardAmountText;
    Engine::Ref<Engine::GameObject> touchTextObject;
    Engine::Ref<Engine::GameObject> itemCardCanvas;
    Engine::Ref<Engine::Image> imageCardDriver;
    Engine::Ref<Engine::Image> imageCardBall;
    Engine::Ref<Engine::Image> imageCardCurrency;
    Engine::Ref<Engine::GameObject> cardGlow;
    Engine::Ref<Engine::GameObject> itemInfoCanvas;
    Engine::Ref<Engine::Text> itemTypeText;
    Engine::Ref<Engine::Text> itemRankText;
    Engine::Ref<Engine::Text> itemNameText;
    Engine::Ref<Engine::Text> itemAmountText;
    Engine::Ref<Engine::Text> itemLevelText;
    Engine::Ref<Engine::Image> imageDriverLevelImage;
    Engine::Ref<Engine::Text> upgradeText;
    Engine::Ref<Engine::GameObject> countbarObj;
    Engine::Ref<Engine::Text> countbarAmountText;
    Engine::Ref<Engine::Image> imageBallCountbarIcon;
    Engine::Ref<Engine::Image> imageCoinCountbarIcon;
    Engine::Ref<Engine::Image> imageJewelryCountbarIcon;
    Engine::Ref<Engine::GameObject> driverCountbarObj;
    Engine::Ref<Engine::Text> driverCountbarAmountText;
    Engine::Ref<Engine::Image> imageDriverCountbar;
    Engine::Ref<Engine::GameObject> boxLandEffect;
    Engine::Ref<Engine::GameObject> boxFirstOpenEffect;
    Engine::Ref<Engine::GameObject> boxSecondOpenEffect;
    Engine::Ref<Engine::GameObject> boxFinalOpenEffect;
    std::string coinSprite = "Coin";
    std::string jewelrySprite = "Jewelry";
    std::string initItemLevelSprite = "badge_rank_1";
    Engine::Ref<CardList> resultCardList;
    Engine::Ref<Engine::GameObject> resultCardListCanvas;

    // The screen "rewardBox" with its look, hidden, under `parent`; registered with the
    // scene's interface manager when it has one.
    static RewardBoxScreen* Build(Engine::World& world, Engine::GameObject* parent);
    // Opens the scene's screen "rewardBox" for a grant; false when the scene has none.
    static bool Draw(const std::vector<std::string>& itemList, int boxType,
                     std::function<void()> resultCallback = nullptr);

    void Initialize() override;
    void Update() override;

    void OnDrawScreen(const std::vector<std::string>& itemList, int boxType,
                      std::function<void()> resultCallback);
    // A tap anywhere on the screen.
    void OnTap();

    // The box's and the cards' events.
    void OnLandEffect();
    void OnLandBoxComplete();
    void OnOpenBoxComplete();
    void OnGlow();
    void OnFillCard();
    void OnShowItemCardComplete();
    void StartCountUp();
    void StartHideBackground();
    void OnOutroComplete();
    void OnBoxClick() {}
    void GetBundles() {}

    const std::vector<CardInfo>& CardInfos() const { return cardInfos; }
    int ClosedCards() const { return itemCount; }
    bool IsDrawResult() const { return isDrawResult; }
    bool IsCountingUp() const { return isUpateCountAmout; }
    // The card on show: its index in the granted list, −1 before the first.
    int ShownCard() const { return shownCard; }

private:
    CardInfo MakeCardInfo(const std::string& id) const;
    void ResetCards();
    void ShowResult();
    void Close();
    void EndCountUp();
    void SetCountText(float value);
    void Fade(float target, float duration, std::function<void()> then);
    Engine::Routine After(float seconds, void (RewardBoxScreen::*event)());
    Engine::Routine LandRoutine();
    void Hidden();

    std::vector<CardInfo> cardInfos;
    bool isBoxOpend = true;
    bool firstOpenDone = false;
    bool closing = false;
    int itemCount = 0;
    int openBoxTypeIndex = 0;
    int shownCard = -1;
    int maxCountbarCount = 0;
    int maxDriverUpgradLevel = 0;
    EItemType itemType = EItemType::None;
    bool isFadeBackground = false;
    float fadeBackgroundAlpha = 0;
    float fadeBackgroundTargetAlpha = 0;
    float fadeBackgroundElapsedTime = 0;
    float fadeBackgroundDurtaion = 0;
    bool isUpateCountAmout = false;
    int updateStartItemCount = 0;
    int updateMaxItemCount = 0;
    float updateItemCountElapsedTime = 0;
    bool isDrawResult = false;
    std::function<void()> onResult;
    std::function<void()> onFadeResult;
};

}  // namespace Vantor::UI
