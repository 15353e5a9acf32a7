#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

class UIWind;

namespace Vantor::UI {

class UIAvatar;

// The in-match HUD ("gameInfo"): the two profiles with their timer rings,
// distance texts and ball dots, the driver panel and the wind display.
class GameHUD : public UIBase {
public:
    enum class BallDot { Empty, Current, Success, Failure };
    static constexpr int MaxBallDots = 8;
    struct Profile {
        std::string distanceText1 = "0", distanceText2 = "0";
        std::array<BallDot, MaxBallDots> dots{};
        bool timerRunning = false;
    };

    // The turn time of the current turn.
    float MaxTurnTime = 0;
    // The time bonus of each side from its caddie (own 0, other 1).
    std::array<float, 2> timeBonus{};
    Engine::Ref<UIWind> WindComp;
    Engine::Ref<UIAvatar> avatarComp;  // the caddie panel
    std::array<Profile, 2> profiles;
    int currentProfile = 0;
    bool driverPanelShown = false;
    // The fraction of the turn time the current ring shows.
    float timerFill = 0;
    int setupProfileCalls = 0;

    void Awake() override;
    void Initialize() override;
    void SetCurrentTurnProfile(bool isMyTurn);
    void SetAnimDriverUI(bool isActive);
    void OnUpdateTimer(float currentTime);
    void HideTimer();
    void SetupProfileUI() { ++setupProfileCalls; }
    void OnUpdateDistanceUI(int profileIndex, const std::string& text1, const std::string& text2);
    void DrawBallCountIndex(int profileIndex, int arrayIndex, bool isSuccess);
    void DrawCurrentBallCount(int profileIndex, int index);
    void Reset();

    // The driver panels: this device's player from its equipped driver, the opponent's
    // from its used-item record.
    std::string myDriverId, otherDriverId;
    std::string otherDriverLevel = "1";
    int myDriverInfoUpdates = 0;
    void SetMyPlayerDriverInfo(const std::string& driverId) {
        myDriverId = driverId;
        ++myDriverInfoUpdates;
    }
    void SetOtherPlayerDriverInfo(const std::string& driverId, const std::string& driverLevel) {
        otherDriverId = driverId;
        otherDriverLevel = driverLevel;
    }
};

}  // namespace Vantor::UI
