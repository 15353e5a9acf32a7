#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class RewardAdMovieBox;

namespace Vantor::UI {

// The list of the day's ad-movie boxes, redrawn when it is set up and whenever shown.
class RewardListPopup : public UIPopup {
public:
    // The popup with `count` entries, hidden, under `parent`.
    static RewardListPopup* Build(Engine::World& world, Engine::GameObject* parent, int count);

    void Initialize() override;
    void Show(bool bPlayAnim) override;
    using UIPopup::Show;
    void UpdateBoxs();

    std::vector<Engine::Ref<RewardAdMovieBox>>& Boxes() { return adMovieBoxs; }

private:
    std::vector<Engine::Ref<RewardAdMovieBox>> adMovieBoxs;
};

}  // namespace Vantor::UI
