#pragma once
#include <string_view>

// The animator flags a game component sets on its object; a component of the
// object derives from this until the engine's animation lands.
class AnimatorSeam {
public:
    virtual ~AnimatorSeam() = default;
    virtual void SetBool(std::string_view name, bool value) = 0;
};
