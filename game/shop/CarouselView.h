#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Tween.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Vantor::UI {

// A snapping carousel on a horizontal scroll view: the items are the children of
// its content, the item nearest the middle is the selected one and is drawn
// largest, and a slow or released scroll settles with that item in the middle.
// The content is anchored on its left edge; an item's x is its centre's.
class CarouselView : public Engine::Component {
public:
    static constexpr float FlingSpeed = 500;
    static constexpr float SnapSeconds = 0.1f;

    float maxScale = 1;
    float minScale = 0.7f;
    float axisSlideDuration = 0.3f;
    int startIndex = 0;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Event<int> OnItemClick;

    void Setup();
    void Next();
    void Previous();
    // Out of range: logged as "Index Out of Bound!" and ignored.
    void SelectIndex(int index, bool animate);
    int GetCurrentItem() const { return selectedIndex; }
    bool IsSnapping() const { return snapper.IsActive(); }
    bool Scrolling() const { return scrolling; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    int ItemCount() const;
    Engine::RectTransform* Item(int index) const;
    float CentreOf(int index) const;
    void OnValueChanged();
    void Move(int index, float duration, bool setScrolling);

    Engine::Ref<Engine::RectTransform> contentT;
    float viewWidth = 0;
    int selectedIndex = -1;
    bool isPressed = false;
    bool scrolling = false;
    Engine::Tween snapper;
    int valueListener = 0, beginListener = 0, endListener = 0;
};

}  // namespace Vantor::UI
