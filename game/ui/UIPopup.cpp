#include "game/ui/UIPopup.h"

#include "engine/scene/GameObject.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor::UI {

void UIPopup::Show(bool bPlayAnim) {
    if (displayed) return;
    displayed = true;
    playedAnimation = bPlayAnim;
    gameObject().SetActive(true);
    if (isForceHide)
        if (auto* im = InterfaceManager::Instance()) im->PushDisplayed(this);
}

void UIPopup::Hide(bool) {
    displayed = false;
    if (auto* im = InterfaceManager::Instance()) im->RemoveDisplayed(this);
    gameObject().SetActive(false);
}

}  // namespace Vantor::UI
