#pragma once

namespace Vantor {

// The curve of a shot, read from the arrow angle and the sideways pull.
enum class EBallFlightType {
    None = 0,
    Strait = 1,
    Push = 2,
    Pull = 3,
    Draw = 4,
    Fade = 5,
    Hook = 6,
    Slice = 7
};

}  // namespace Vantor
