#pragma once
#include <string>

#include "engine/scene/Object.h"
#include "game/core/EModeType.h"

namespace Engine {
class Component;
}

namespace Vantor {

// One mode record: which mode template a game of this type (or, for single
// play, of this map) copies.
struct ModeDetaile {
    EModeType modeType = EModeType::None;
    Engine::Ref<Engine::Component> mode;  // the template's mode component
    std::string teeName;
};

}  // namespace Vantor
