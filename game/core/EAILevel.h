#pragma once
#include <cstdint>

namespace Vantor {

// The computer opponent's skill.
enum class EAILevel : int32_t { None = 0, Rookie = 1, Pro = 2, Champion = 3 };

}  // namespace Vantor
