#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
}

namespace Vantor::UI {

// Base of the screens a scene registers with the interface manager. It lives with
// the match code because the match's own screens (HUD, controller, caddie, ball
// lists) derive from it; the registry that shows and hides them is the UI layer's.
class UIBase : public Engine::Component {
public:
    std::string id;

    // Once for every registered screen when the scene starts: caches the rectangle
    // and marks the screen hidden, leaving its activity as it is.
    virtual void Initialize();
    // Runs the enable handlers of the screen and of everything below it again, so
    // a screen that is already open refreshes what it shows.
    virtual void Setup();
    // The tab bar tells each tab's screen whether it is the chosen one.
    virtual void UpdateScreen(bool value) { (void)value; }

    Engine::RectTransform* RectTr();
    bool IsDisplayed() const { return displayed_; }
    void SetDisplayed(bool value) { displayed_ = value; }

private:
    Engine::Ref<Engine::RectTransform> rectTr_;
    bool displayed_ = false;
};

}  // namespace Vantor::UI
