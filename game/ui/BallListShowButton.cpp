/*
 * Passes the start of a press on to the ball list, if there is one.
 */
#include "game/ui/BallListShowButton.h"

#include "game/ui/UIBallList.h"

namespace Vantor::UI {

void BallListShowButton::OnPointerDown(Engine::PointerEventData&) {
    if (UIBallList* list = ballList.Get()) list->ShowButtonPresed();
}

}  // namespace Vantor::UI
