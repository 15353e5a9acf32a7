#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Vantor::UI {

// Base of the screens a scene registers with the interface manager.
class UIBase : public Engine::Component {
public:
    std::string id;
    // Once for every registered screen when the scene starts.
    virtual void Initialize() {}
    virtual void Setup() {}
};

}  // namespace Vantor::UI
