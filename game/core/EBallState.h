#pragma once

namespace Vantor {

// Where a ball is in its one shot.
enum class EBallState { None = 0, Ready = 1, Flying = 2, Land = 3, Water = 4, Stop = 5 };

}  // namespace Vantor
