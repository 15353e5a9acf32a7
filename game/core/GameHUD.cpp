/*
 * Holds the state of the match display: whose turn ring runs, how full it is, and each side's
 * distances and ball dots. Side 0 is this device's player and side 1 the other.
 * SetCurrentTurnProfile has to run before OnUpdateTimer, because it sets the turn time that the
 * ring is measured against.
 */
#include "game/core/GameHUD.h"

#include <algorithm>

#include "game/core/GameSetting.h"
#include "game/core/UIWind.h"

namespace Vantor::UI {

void GameHUD::Awake() {
    Initialize();
}

void GameHUD::Initialize() {
    UIBase::Initialize();
    // A wind display set beforehand is kept; otherwise the children are searched.
    if (!WindComp) WindComp = GetComponentInChildren<UIWind>(true);
}

void GameHUD::SetCurrentTurnProfile(bool isMyTurn) {
    int side = isMyTurn ? 0 : 1;
    // Stopping the other side first leaves a single ring running.
    profiles[1 - side].timerRunning = false;
    currentProfile = side;
    profiles[side].timerRunning = true;
    // A round time of 30 with a bonus of 5 makes a full ring stand for 35 seconds.
    MaxTurnTime = GameSetting::Instance()->RoundTime() + timeBonus[side];
}

void GameHUD::SetAnimDriverUI(bool isActive) {
    driverPanelShown = isActive;
}

void GameHUD::OnUpdateTimer(float currentTime) {
    // The ring empties at 0 and never shows less.
    timerFill = MaxTurnTime > 0 ? std::clamp(currentTime / MaxTurnTime, 0.f, 1.f) : 0.f;
}

void GameHUD::HideTimer() {
    profiles[currentProfile].timerRunning = false;
    driverPanelShown = false;
}

void GameHUD::OnUpdateDistanceUI(int profileIndex, const std::string& text1,
                                 const std::string& text2) {
    if (profileIndex < 0 || profileIndex > 1) return;
    profiles[profileIndex].distanceText1 = text1;
    profiles[profileIndex].distanceText2 = text2;
}

void GameHUD::DrawBallCountIndex(int profileIndex, int arrayIndex, bool isSuccess) {
    // Indexes outside the two sides or the dots are ignored, so a longer shot record cannot write
    // past the array.
    if (profileIndex < 0 || profileIndex > 1 || arrayIndex < 0 || arrayIndex >= MaxBallDots) return;
    profiles[profileIndex].dots[arrayIndex] = isSuccess ? BallDot::Success : BallDot::Failure;
}

void GameHUD::DrawCurrentBallCount(int profileIndex, int index) {
    if (profileIndex < 0 || profileIndex > 1 || index < 0 || index >= MaxBallDots) return;
    profiles[profileIndex].dots[index] = BallDot::Current;
}

// Clears texts and dots only; the turn, its time and the ring stay as they are.
void GameHUD::Reset() {
    for (auto& p : profiles) {
        p.distanceText1 = p.distanceText2 = "0";
        p.dots.fill(BallDot::Empty);
    }
}

}  // namespace Vantor::UI
