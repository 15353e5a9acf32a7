#pragma once
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "game/core/MatchAvatar.h"

namespace Engine {
class GameObject;
class Image;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The caddie panel ("avatar"): the picture of the caddie of the golfer to move, which
// slides in at each turn, reacts to each shot and returns to its resting picture, and the
// turn-time bonus each side's caddie brings.
class UIAvatar : public MatchAvatar {
public:
    static constexpr float ReactionSeconds = 3.f;

    // One caddie: its display name and its pictures (0 resting, 1 the reaction to a hook
    // or slice, 2 the reaction to any other shot).
    struct AvatarInfo {
        std::string name;
        std::vector<std::string> sprites;
    };

    Engine::Ref<Engine::Image> avatarImage;
    std::vector<AvatarInfo> infos;
    int myAvatarIndex = -1, otherAvatarIndex = -1, currentAvatarIndex = -1;
    std::string otherAvatarId;  // the opponent's caddie item, as last given
    float originImagePositionX = 0;
    float toImagePositionX = 0;

    void Initialize() override;
    int GetAvatarIndex(const std::string& avatarName) const;
    void SetOtherAvatar(const std::string& id) override;
    void SetCurrentAvatar(bool isMyTurn) override;
    void SetDefault();
    void OnUpdate(EBallFlightType type, bool bPerfect) override;
    void Show();
    void Hide();

    // The picture shown now; empty while hidden.
    std::string CurrentSprite() const;

    // The game's caddies by their catalog names, with their pictures.
    static std::vector<AvatarInfo> GameCaddies();
    // The panel on the right edge of `parent` (a canvas), its picture parked off-screen.
    static UIAvatar* Build(Engine::World& world, Engine::GameObject* parent);

private:
    void ShowPicture(int index);
    void SlideTo(float x, float duration);
    Engine::Routine SlideInLater();
    Engine::Routine DefaultLater();

    Engine::RoutineHandle slideIn_;
};

}  // namespace Vantor::UI
