#pragma once
#include <string>

#include "engine/core/Math.h"

namespace Vantor::UI {

// The kind of a revealed card.
enum class EItemType { None = 0, Coin = 1, Jewelry = 2, Ball = 3, Driver = 4 };

}  // namespace Vantor::UI

// One card of the reward result list.
struct CardAtributte {
    std::string itemImage;  // sprite name
    Vantor::UI::EItemType type = Vantor::UI::EItemType::None;
    std::string displayName;
    Engine::Color gradeColor = Engine::Color::white();
    int amount = 0;
};
