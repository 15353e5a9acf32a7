#pragma once
#include "game/ui/UIPopup.h"

// The leave-the-game question of the course scene.
class ReturnMainPopup : public Vantor::UI::UIPopup {
public:
    void Confirm();
};
