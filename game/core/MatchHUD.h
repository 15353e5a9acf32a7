#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

class UIWind;

namespace Vantor::UI {

class MatchAvatar;

// What the match flow manager and the modes ask of the in-match HUD ("gameInfo"; the UI
// layer's GameHUD): the turn switch and its time, the timer display, the distance figures,
// the shot dots, the player panels and the driver panel. Without a HUD nothing is shown
// and a turn lasts the map's turn time.
class MatchHUD : public UIBase {
public:
    // The wind widget on the HUD's object.
    Engine::Ref<UIWind> WindComp;
    // The full time of the current turn in seconds.
    float MaxTurnTime = 0;

    virtual MatchAvatar* Avatar() const { return nullptr; }
    // The map record of the match is set: takes its turn time.
    virtual void SetupAttribute() {}
    virtual void SetCurrentTurnProfile(bool isMyTurn) { (void)isMyTurn; }
    virtual void SetDriverInfo(bool isMyTurn) { (void)isMyTurn; }
    virtual void SetAnimDriverUI(bool isActive) { (void)isActive; }
    virtual void HideTimer() {}
    virtual void OnUpdateTimer(float currentTime) { (void)currentTime; }
    // The best and total figures of the golfer to move.
    virtual void OnUpdateDistanceUI(int bestDist, int totalDist) { (void)bestDist, (void)totalDist; }
    virtual void OnUpdateDistanceUI(int profileIndex, const std::string& strDistValue1,
                                    const std::string& strDistValue2) {
        (void)profileIndex, (void)strDistValue1, (void)strDistValue2;
    }
    // Shot dots (slot 0 this device's player, 1 the opponent).
    virtual void DrawBallCount(const std::vector<bool>& IsFields, bool bNext) {
        (void)IsFields, (void)bNext;
    }
    virtual void DrawBallCount(const std::vector<bool>& IsFields, int index) {
        (void)IsFields, (void)index;
    }
    virtual void DrawBallCount(bool bField, int currentCount, bool bNext) {
        (void)bField, (void)currentCount, (void)bNext;
    }
    virtual void DrawBallCount(bool isField) { (void)isField; }
    virtual void DrawBallCountIndex(int profileIndex, int arrayIndex, bool isSucces) {
        (void)profileIndex, (void)arrayIndex, (void)isSucces;
    }
    virtual void DrawCurrentBallCount(int profileIndex, int index) { (void)profileIndex, (void)index; }
    virtual void DrawInitBallCount(int profileIndex, int arrayIndex) {
        (void)profileIndex, (void)arrayIndex;
    }
    virtual void SetupProfileUI() {}
    virtual void Reset() {}
    virtual void SetMyPlayerDriverInfo() {}
    virtual void SetOtherPlayerDriverInfo(const std::string& driverId,
                                          const std::string& driverLevel) {
        (void)driverId, (void)driverLevel;
    }
};

}  // namespace Vantor::UI
