/*
 * Keeps a scroll view's content settled on one item. Setup must run first: it finds the content
 * and attaches the listeners. Scroll events lead through OnValueChanged to Move, which tweens the
 * content, while LateUpdate scales the items and derives selectedIndex from where the content
 * stands. The scrolling flag blocks Next, Previous and SelectIndex until a tween completes.
 */
#include "game/shop/CarouselView.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tweens.h"

namespace Vantor::UI {

void CarouselView::Setup() {
    scrolling = false;
    if (!scroll) scroll = GetComponent<Engine::ScrollRect>();
    Engine::ScrollRect* view = scroll.Get();
    if (!view) return;
    contentT = view->content;
    // Half the view's width, which is also the distance from its left edge to its middle.
    viewWidth = view->ViewRect() ? view->ViewRect()->width() * 0.5f : 0.f;
    selectedIndex = startIndex;
    // Listeners of an earlier Setup go first: one set listens at a time.
    view->onValueChanged.Remove(valueListener);
    view->onBeginDrag.Remove(beginListener);
    view->onEndDrag.Remove(endListener);
    Engine::Ref<CarouselView> self(this);
    valueListener = view->onValueChanged.Add([self](Engine::Vector2) {
        if (self) self->OnValueChanged();
    });
    beginListener = view->onBeginDrag.Add([self](Engine::PointerEventData&) {
        if (!self) return;
        self->isPressed = true;
        // Ends a running snap so it does not pull against the drag.
        self->snapper.Kill();
    });
    endListener = view->onEndDrag.Add([self](Engine::PointerEventData&) {
        if (self) self->isPressed = false;
    });
}

void CarouselView::OnDestroy() {
    if (Engine::ScrollRect* view = scroll.Get()) {
        view->onValueChanged.Remove(valueListener);
        view->onBeginDrag.Remove(beginListener);
        view->onEndDrag.Remove(endListener);
    }
}

int CarouselView::ItemCount() const {
    return contentT ? contentT->gameObject().childCount() : 0;
}

Engine::RectTransform* CarouselView::Item(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    return contentT->gameObject().GetChild(index)->GetComponent<Engine::RectTransform>();
}

// The content's x that puts an item in the middle of the view.
float CarouselView::CentreOf(int index) const {
    // With a viewWidth of 500, an item at x 800 needs the content at -300; LateUpdate then
    // computes a dx of 0 for it.
    Engine::RectTransform* item = Item(index);
    return item ? -(item->anchoredPosition().x - viewWidth) : 0.f;
}

void CarouselView::OnValueChanged() {
    if (isPressed || !scroll) return;
    // A fast scroll is left to coast; the snap starts at a value change below FlingSpeed.
    if (std::fabs(scroll->velocity().x) >= FlingSpeed) {
        scrolling = true;
        return;
    }
    // Changes that arrive during a snap must not start it over.
    if (snapper.IsActive()) return;
    Move(selectedIndex, SnapSeconds, false);
}

void CarouselView::Move(int index, float duration, bool setScrolling) {
    if (!Item(index) || !contentT) return;
    if (setScrolling) scrolling = true;
    // Leftover scroll speed would push against the tween.
    if (scroll) scroll->StopMovement();
    Engine::Ref<CarouselView> self(this);
    snapper = Engine::Tweens::AnchorPosX(*contentT, CentreOf(index), duration).OnComplete([self] {
        // Cleared even when this move did not set it, which is how the snap after a fling unlocks
        // the buttons.
        if (self) self->scrolling = false;
    });
}

void CarouselView::Next() {
    if (scrolling) return;
    if (selectedIndex + 1 <= ItemCount() - 1) Move(++selectedIndex, axisSlideDuration, true);
}

void CarouselView::Previous() {
    if (scrolling) return;
    if (selectedIndex - 1 >= 0) Move(--selectedIndex, axisSlideDuration, true);
}

void CarouselView::SelectIndex(int index, bool animate) {
    if (scrolling) return;
    if (index < 0 || index > ItemCount() - 1) {
        world().log.Error("Index Out of Bound!");
        return;
    }
    selectedIndex = index;
    // Without animation the content still takes SnapSeconds to arrive, but other selections are
    // not blocked meanwhile.
    Move(index, animate ? axisSlideDuration : SnapSeconds, animate);
}

// Each item scales by its distance from the middle; the one within the margin
// becomes the selected one.
void CarouselView::LateUpdate() {
    // Before Setup there is no content, and a zero width would divide by zero below.
    if (!contentT || viewWidth <= 0) return;
    float rightLimit = viewWidth;
    float scaleRatio = (maxScale - minScale) / rightLimit;
    float contentX = contentT->anchoredPosition().x;
    for (int i = 0; i < ItemCount(); ++i) {
        Engine::RectTransform* item = Item(i);
        float dx = contentX + item->anchoredPosition().x - viewWidth;
        // With a viewWidth of 500 and the default scales, an item in the middle gets 1, one 250
        // away 0.85 and one 500 away 0.7.
        float s = (rightLimit - std::fabs(dx)) * scaleRatio + minScale;
        item->transform().SetLocalScale({s, s, 1});
        // An item is the selected one while its middle is within half its width of the view's.
        float margin = item->width() * 0.5f;
        // If no item is within its margin the earlier selection stays; if several are, the last
        // one wins.
        if (dx >= -margin && dx <= margin) selectedIndex = i;
    }
}

}  // namespace Vantor::UI
