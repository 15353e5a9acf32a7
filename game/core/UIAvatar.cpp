/*
 * Picks a reaction picture for a shot and starts a timed coroutine that brings the default back.
 */
#include "game/core/UIAvatar.h"

#include "engine/ui/Image.h"

namespace Vantor::UI {

void UIAvatar::OnUpdate(EBallFlightType type, bool bPerfect) {
    if (!gameObject().activeInHierarchy() || avatarId.empty()) return;
    if (!bPerfect) {
        int t = static_cast<int>(type);
        Show(t >= 1 && t <= 5                                                    ? 2
             : (type == EBallFlightType::Hook || type == EBallFlightType::Slice) ? 1
                                                                                 : 0);
    }
    // The earlier timer is stopped first, or it would cut the new reaction short.
    if (back_) StopCoroutine(back_);
    back_ = StartCoroutine(BackToDefault());
}

void UIAvatar::Show(int index) {
    currentPicture_ = index;
    if (Engine::Image* img = image.Get()) {
        // An index outside the list, such as the -1 from BackToDefault, shows the default picture.
        bool known = index >= 0 && index < static_cast<int>(pictures.size());
        img->sprite = known ? pictures[index] : defaultPicture;
    }
}

Engine::Routine UIAvatar::BackToDefault() {
    co_await Engine::WaitForSeconds{ReactionSeconds};
    Show(-1);
}

}  // namespace Vantor::UI
