#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "game/ui/UIRewardScreen.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The end of a 1-vs-1 or computer game: both players with their rating before and after,
// their total (or best) distance, the winner, the pot's coins flying to the winner, the
// reward chest, then the buttons to leave or to ask for a rematch. It also shows the
// opponent's rematch request, the opponent out of coins and the opponent leaving.
class MatchResultScreen : public UIRewardScreen {
public:
    // Seconds: the profile and line effects before their events, the count-up's pauses.
    static constexpr float ProfileShowSeconds = 0.5f, LineShowSeconds = 0.4f,
                           ChestShowSeconds = 0.5f, StepPause = 0.5f, WinnerFxDelay = 0.3f;
    // The computer or a drawn opponent leaves after a random wait in this range.
    static constexpr float ExitWaitMin = 6, ExitWaitMax = 10;

    // One player's column.
    struct PlayerUIProp {
        Engine::Ref<Engine::Image> pictureImage, pictureFrame, trophyImage;
        Engine::Ref<Engine::Text> nameText, scoreText, ruleText, distanceText;
        Engine::Ref<Engine::GameObject> winnerImageObj;
        // The winner's glow, and the coins that fly in from the pot with their landing.
        Engine::Ref<Engine::GameObject> pictureFX, coinFX, coinBoundFX;
    };

    Engine::Ref<Engine::GameObject> speechBubbleObj, rematchBubbleObj;
    Engine::Ref<Engine::Image> ribbonImage;
    Engine::Ref<Engine::Text> mapTitleText, allInMapTitleText;
    Engine::Ref<Engine::GameObject> basicTitleObj, AllInTitleObj;
    // Slot 0 this device's player, slot 1 the opponent.
    std::array<PlayerUIProp, 2> playerUIProp;
    Engine::Ref<Engine::GameObject> drawImage;
    Engine::Ref<Engine::Text> rewardCoinText;
    Engine::Ref<Engine::GameObject> bottomButtonObj, lineEffectObj, rematchButtonObj;
    Engine::Ref<Engine::RectTransform> backButtonRectTr;
    Engine::Ref<Engine::Image> rewardChestImage;
    Engine::Ref<Engine::GameObject> rewardChestFullMessageObj;
    // 0 the normal chest, 1 the chest of full slots.
    std::vector<std::string> listRewardChestSprite{"box_common", "box_epic"};

    Engine::Vector3 originScoreTextScale{1, 1, 1};
    Engine::Color originScoreTextColor = Engine::Color::white();
    bool isRematchRequest = false;
    // The winner's index among the connection manager's participants.
    int winnerPlayerIndex = 0;
    int resultMyScore = 0, prevMyScore = 0, resultOtherScore = 0, prevOtherScore = 0;

    static MatchResultScreen* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetMyWin(bool bMyWin, bool bDraw) override;
    void OnUpdateScreen(int score1, int score2, bool isDropPlayer) override;
    void OnShowRematchUI() override;
    void OnHideRematchButton() override;
    void OnDisconnectUI() override;
    void ReciveRematchRequest() override;

    void OnBackButtonClick();
    void OnRematchButtonClick();
    // The animation events: the profiles are in, the line has drawn, the chest has landed.
    void OnShowProfileComplete();
    void OnLineEffectNotify();
    void SetActiveBottomButtons();

    // The slot of this device's player is 0, the opponent's 1.
    int WinnerSlot() const { return myWin ? 0 : 1; }
    bool IsCountingUp() const { return countUp_.has_value(); }

private:
    void Reset();
    void FillProfiles();
    void SetResultCoinCheck();
    void StartExitTimer();
    void ShowCoinFx(int slot, bool show);
    void HideRematchButtonAndCentreBack();
    Engine::Routine ShowProfiles();
    Engine::Routine UpdateScoreCount();
    Engine::Routine UpdateRewardCoin();

    std::optional<Engine::RoutineHandle> countUp_, exitTimer_;
    int pot_ = 0;
};

}  // namespace Vantor::UI
