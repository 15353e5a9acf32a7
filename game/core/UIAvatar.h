#pragma once
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "game/core/EBallFlightType.h"

namespace Engine {
class Image;
}

namespace Vantor::UI {

// The caddie panel of the in-match HUD: the selected caddie reacts to a shot
// with one of its pictures and returns to its default picture after a while.
class UIAvatar : public Engine::Component {
public:
    static constexpr float ReactionSeconds = 3.f;

    std::string avatarId;       // the selected caddie; empty when none
    std::string otherAvatarId;  // the opponent's caddie; empty when none
    // The opponent's caddie from its used-item record; nothing for an empty id.
    void SetOtherAvatar(const std::string& id) {
        if (!id.empty()) otherAvatarId = id;
    }
    std::vector<std::string> pictures;  // the caddie's reaction pictures by index
    std::string defaultPicture;
    Engine::Ref<Engine::Image> image;  // shows the current picture when set

    // Picture 2 for flight types 1 to 5, 1 for a hook or slice, 0 for none;
    // a perfect shot keeps the default picture.
    void OnUpdate(EBallFlightType type, bool bPerfect);
    // -1 while the default picture shows.
    int CurrentPicture() const { return currentPicture_; }

private:
    void Show(int index);
    Engine::Routine BackToDefault();

    int currentPicture_ = -1;
    Engine::RoutineHandle back_;
};

}  // namespace Vantor::UI
