#pragma once
#include <vector>

#include "game/core/MapUIData.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Vantor::UI {
class UIPopup;
}

// The home tab's list of what the 1-vs-1 maps cost and pay: each map's entry fee and win
// reward, and "All In", where both stake the smaller balance and the winner takes both.
class MatchRewardPopup {
public:
    // Hidden, under `parent`, one row for each map of `rows` that has a fee or a reward,
    // and one for "All In".
    static Vantor::UI::UIPopup* Build(Engine::World& world, Engine::GameObject* parent,
                                      const std::vector<MapUIData>& rows);
};
