#include "game/shop/SlotInfoButton.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

void SlotInfoButton::OnButtonClick() {
    if (!talkObj || talkObj->activeSelf()) return;
    if (infoText) infoText->text = Engine::Format(infoText->text, winningCount);
    talkObj->SetActive(true);
    StartCoroutine(HideOnNextPress());
}

// Checked once a frame from the tap's own frame on.
Engine::Routine SlotInfoButton::HideOnNextPress() {
    for (;;) {
        if (world().GetSystem<Engine::Input>().GetMouseButtonDown() && talkObj &&
            talkObj->activeSelf()) {
            talkObj->SetActive(false);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Vantor::UI
