#pragma once
#include <string>

#include "game/ui/UIPopup.h"

// The leave-the-game question of the course scene.
class ReturnMainPopup : public Vantor::UI::UIPopup {
public:
    std::string message;
    // Shows the question in the current language.
    void Show(bool bPlayAnim) override;
    // Leaves the game (a quit counts for the achievement in a match).
    void Confirm();
};
