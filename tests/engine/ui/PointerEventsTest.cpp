/*
 * Checks how presses, moves and releases become events on elements, and how a scroll list answers
 * them. A Recorder notes each callback with its object's name in a journal, and comparing whole
 * journals checks the order too. The ScrollView fixture puts 2000 units of content under a view
 * 400 high, so the list can travel 1600 units, and it counts clicks, changes and drags. Scrolling
 * goes on over time, so these tests step the world between input and check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every pointer event it gets into a journal.
class Recorder : public Cloneable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The journal belongs to the caller and must live as long as events arrive. Without one the
    // recorder works but notes nothing.
    explicit Recorder(Journal* j = nullptr) : j_(j) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    // Puts the object's name in front, giving entries such as "Target:down".
    void Note(const char* what) {
        if (j_) j_->push_back(name() + ":" + what);
    }
    Journal* j_;
};

class PointerEvents : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("C");
        target = MakeImage(&canvas->gameObject(), "Target", {0, 0}, {300, 300});
        target->gameObject().AddComponent<Recorder>(&journal);
    }
    Canvas* canvas = nullptr;
    Image* target = nullptr;
    Journal journal;
};

TEST_F(PointerEvents, TapGivesDownUpClick) {
    events->PointerDown(0, At(0, 0));
    events->PointerUp(0, At(5, 5));  // a little wobble is still a tap
    EXPECT_EQ(journal, (Journal{"Target:down", "Target:up", "Target:click"}));
}

TEST_F(PointerEvents, ReleaseElsewhereIsNoClick) {
    events->PointerDown(0, At(0, 0));
    // The target ends at x = 150. It still gets the release because it took the press, but no
    // click.
    events->PointerUp(0, At(400, 0));
    EXPECT_EQ(journal, (Journal{"Target:down", "Target:up"}));
}

TEST_F(PointerEvents, DragStartsOnlyPastTheThreshold) {
    events->pixelDragThreshold = 20;
    events->PointerDown(0, At(0, 0));
    events->PointerMove(0, At(19, 0));  // under the threshold: no drag yet
    EXPECT_EQ(journal, (Journal{"Target:down"}));
    events->PointerMove(0, At(20, 0));  // at it: the drag begins
    // The move to 20 gave both the begin and the first drag; this one gives the second drag.
    events->PointerMove(0, At(30, 0));
    events->PointerUp(0, At(30, 0));
    // The element takes its own drag, so it keeps its press and still clicks, as
    // on the platform; a drag taken by another element cancels the click (below).
    EXPECT_EQ(journal, (Journal{"Target:down", "Target:begin", "Target:drag", "Target:drag",
                                "Target:up", "Target:click", "Target:end"}));
}

TEST_F(PointerEvents, ThresholdInPixelsFromCentimetresAndDpi) {
    // The result is centimetres / 2.54 * dpi without the fraction: 0.5 cm at 420 dpi is 82.68, so
    // 82. A dpi of 0 gives 0.
    struct Case {
        float cm, dpi;
        int pixels;
    };
    const Case cases[] = {
        {0.5f, 420, 82}, {0.5f, 160, 31}, {0.5f, 0, 0}, {1.f, 254, 100}, {0, 420, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EventSystem::DragThresholdPixels(c.cm, c.dpi), c.pixels)
            << c.cm << " cm at " << c.dpi;
}

TEST_F(PointerEvents, EventsGoToTheNearestHandlerUpwards) {
    // The label covers the target's centre and is hit first, so the events have to climb to its
    // parent.
    Image* label = MakeImage(&target->gameObject(), "Label", {0, 0}, {50, 50});
    (void)label;  // no handler of its own
    events->PointerDown(0, At(0, 0));
    events->PointerUp(0, At(0, 0));
    EXPECT_EQ(journal, (Journal{"Target:down", "Target:up", "Target:click"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhileInteractable) {
    int clicks = 0;
    Image* img = MakeImage(&canvas->gameObject(), "Button", {0, 400}, {200, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    button->onClick.Add([&] { ++clicks; });
    auto tap = [&] {
        events->PointerDown(0, At(0, 400));
        // Looked at between press and release, as the pressed state is gone afterwards. A button
        // that is not interactable need not show it.
        EXPECT_TRUE(button->isPointerDown() || !button->IsInteractable());
        events->PointerUp(0, At(0, 400));
    };
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerDown());
    button->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // The tint follows the interactable state by itself, without a pointer event.
    EXPECT_EQ(button->CurrentTint(), button->colors.disabledColor);
}

TEST_F(PointerEvents, TouchesArriveThroughTheWorldsInput) {
    Input& input = world.GetSystem<Input>();
    // The finger number is arbitrary, and the touch answers the mouse query below as well.
    input.PointerDown(3, At(0, 0));
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.GetMouseButtonDown());
    input.PointerUp(3, At(0, 0));
    EXPECT_EQ(journal, (Journal{"Target:down", "Target:up", "Target:click"}));
    // The finished touch is checked only after a step, by which time it must be gone from the
    // count.
    world.Step(1.f / 60);
    EXPECT_EQ(input.touchCount(), 0);

    // Two fingers are two pointers.
    input.PointerDown(1, At(0, 0));
    input.PointerDown(2, At(400, 0));
    // The second finger pressed beside the target. Lifting it must not end the press that the
    // first finger still holds.
    input.PointerUp(2, At(400, 0));
    input.PointerUp(1, At(0, 0));
    // The journal was not cleared, so the two clicks are the tap of finger 3 and that of finger 1.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Target:click"), 2);
}

TEST_F(PointerEvents, DisabledEventSystemHearsNothing) {
    Input& input = world.GetSystem<Input>();
    events->SetEnabled(false);
    // The touches go to the input and not to the event system directly, so it is the link between
    // them that must be silent.
    input.PointerDown(0, At(0, 0));
    input.PointerUp(0, At(0, 0));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(EventSystem::Current(world), nullptr);
}

// A list: a viewport of 600 x 400 over a content 600 x 2000.
class ScrollView : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("C");
        Image* view = MakeImage(&canvas->gameObject(), "View", {0, 0}, {600, 400});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* content = CreateUiObject(world, "Content", &view->gameObject());
        auto* rt = content->GetComponent<RectTransform>();
        // Anchors and pivot on the top edge make the anchored y the distance scrolled: 0 at the
        // top, 1600 at the bottom. The horizontal stretch gives the content the view's width.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, 2000});
        rt->SetAnchoredPosition({0, 0});
        Image* button = MakeImage(content, "Row", {0, -100}, {600, 100});
        button->gameObject().AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        button->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // The row's centre is 50 below the content's top, which is y = 150 on the canvas. That is
        // where Drag presses.
        button->GetComponent<RectTransform>()->SetAnchoredPosition({0, -50});
        scroll->content = rt;
        scroll->onValueChanged.Add([this](Vector2) { ++changes; });
        scroll->onBeginDrag.Add([this](PointerEventData&) { ++begins; });
        scroll->onEndDrag.Add([this](PointerEventData&) { ++ends; });
        // One frame lets the list settle, and the changes it reports are then dropped from the
        // count.
        world.Step(1.f / 60);
        changes = 0;
    }
    // Presses on the row and moves by dy in equal steps, one frame for each. Fewer steps over the
    // same distance make a faster flick.
    void Drag(float dy, int steps = 10) {
        events->PointerDown(0, At(0, 150));
        for (int i = 1; i <= steps; ++i) {
            events->PointerMove(
                0, At(0, 150 + dy * static_cast<float>(i) / static_cast<float>(steps)));
            world.Step(1.f / 60);
        }
        events->PointerUp(0, At(0, 150 + dy));
    }
    float Position() const { return scroll->content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    int clicks = 0, changes = 0, begins = 0, ends = 0;
};

TEST_F(ScrollView, StartsAtTheTopAndReportsNormalisedPositions) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    // 1 is the top and 0 the bottom, so this is the full travel of 2000 - 400.
    EXPECT_FLOAT_EQ(Position(), 1600);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // Three quarters of the way down: 0.75 * 1600.
    EXPECT_FLOAT_EQ(Position(), 1200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    // The position was set twice with no frame in between, and this step reports both as one
    // change.
    world.Step(1.f / 60);
    EXPECT_EQ(changes, 1);  // once per frame that moved
}

TEST_F(ScrollView, DraggingMovesTheContentAndTakesTheClickFromTheRow) {
    Drag(300);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // The press began on the row's button, but the list took the drag, so the click is lost.
    EXPECT_EQ(clicks, 0);
    // The content follows the finger from where the drag began (its first 30-unit
    // step crossed the threshold).
    EXPECT_NEAR(Position(), 270, 1);
    EXPECT_GT(scroll->velocity().y, 0);
    EXPECT_GT(changes, 0);
}

TEST_F(ScrollView, GlidesAfterAFlickUntilStoppedOrSlowedOut) {
    // Five steps make 60 units a frame, twice the speed of the default ten.
    Drag(300, 5);
    float released = Position();
    world.Step(1.f / 60);
    EXPECT_GT(Position(), released);  // keeps going
    EXPECT_TRUE(scroll->IsScrolling());
    scroll->StopMovement();
    float stopped = Position();
    world.Step(1.f / 60);
    EXPECT_EQ(Position(), stopped);
    EXPECT_FALSE(scroll->IsScrolling());
}

TEST_F(ScrollView, EarlyStopEndsTheGlideBelowItsSpeed) {
    scroll->stopSpeed = 100;
    // The middle leaves 800 units of room on either side for the glide.
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 1000});
    int frames = 0;
    float last = 1000;
    // The limit on frames turns a glide that never ends into a failed check instead of a hang.
    while (scroll->IsScrolling() && frames < 600) {
        world.Step(1.f / 60);
        ++frames;
        // Read only while the list still scrolls, so it keeps the last speed seen in motion and
        // not the zero after the stop.
        if (scroll->IsScrolling()) last = scroll->velocity().Magnitude();
    }
    EXPECT_FALSE(scroll->IsScrolling());
    EXPECT_GE(last, 100);  // never seen gliding below the stop speed
    // Without the early stop the same flick glides far longer.
    scroll->stopSpeed = 0;
    // Same place and same speed as before, so the two frame counts can be compared.
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 1000});
    int longFrames = 0;
    while (scroll->IsScrolling() && longFrames < 2000) {
        world.Step(1.f / 60);
        ++longFrames;
    }
    EXPECT_GT(longFrames, frames);
}

TEST_F(ScrollView, ElasticEdgeSpringsBackAndClampedStopsAtIt) {
    // The finger goes down from 150 to -50. A negative position means the content's top has left
    // the view's top edge.
    Drag(-200);  // pull down past the top
    EXPECT_LT(Position(), 0);
    EXPECT_GT(Position(), -200);  // rubber band: less than the finger moved
    world.RunFor(2);
    EXPECT_NEAR(Position(), 0, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The same pull now has no give and leaves the content at the edge.
    Drag(-200);
    EXPECT_NEAR(Position(), 0, 1e-3);
}

TEST_F(ScrollView, AListAtRestWakesWhenItsContentOrViewChanges) {
    struct Case {
        const char* what;
        float start;  // normalised position it rests at first
        std::function<void(RectTransform& content, RectTransform& view)> change;
        float settlesAt;  // content's anchored y once it has sprung back
    };
    // Content shorter than the view has nowhere to travel, so it settles at the top even when it
    // rested at the bottom before. In the last row the parent carries view and content along
    // together, and the list stays at half of 1600.
    const Case cases[] = {
        {"content pulled past the top", 1,
         [](RectTransform& c, RectTransform&) { c.SetAnchoredPosition({0, -100}); }, 0},
        {"content shrunk below the view at the bottom", 0,
         [](RectTransform& c, RectTransform&) { c.SetSizeDelta({0, 300}); }, 0},
        {"view grown past the content at the bottom", 0,
         [](RectTransform&, RectTransform& v) { v.SetSizeDelta({600, 2400}); }, 0},
        {"view's parent moved: nothing to do", 0.5f,
         [](RectTransform&, RectTransform& v) {
             v.transform().parent()->SetLocalPosition({100, 100, 0});
         },
         800},
    };
    RectTransform& content = *scroll->content;
    RectTransform& view = *scroll->GetComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->SetVerticalNormalizedPosition(c.start);
        // A list still in motion would notice the change anyway; the point is to wake one that has
        // come to rest.
        world.RunFor(1);  // at rest
        changes = 0;
        c.change(content, view);
        world.RunFor(2);
        EXPECT_NEAR(Position(), c.settlesAt, 0.5f);
        EXPECT_FALSE(scroll->IsScrolling());
        // Undo for the next case.
        content.SetSizeDelta({0, 2000});
        // Both sizes are restored whichever one was changed. The position is set anew at the start
        // of each round.
        view.SetSizeDelta({600, 400});
        world.RunFor(1);
    }
}

// The content's bounds in the view's space are kept between frames: each change
// below must give fresh bounds.
TEST_F(ScrollView, ContentBoundsFollowEveryChangeOfContentAndView) {
    RectTransform& content = *scroll->content;
    RectTransform& view = *scroll->GetComponent<RectTransform>();
    GameObject* canvas = &scroll->transform().parent()->gameObject();
    auto* window = CreateUiObject(world, "Window", canvas)->GetComponent<RectTransform>();
    window->SetSizeDelta({600, 400});
    window->SetAnchoredPosition({0, 100});
    struct Case {
        const char* what;
        std::function<void()> change;
        Rect bounds;
    };
    // A bigger content grows downwards from its fixed top: 200 - 3000 = -2800. A view 600 high has
    // its top at 300, so the bottom lies at 300 - 2000 = -1700. Seen from a window 100 higher,
    // everything is 100 lower. Moving the transform to y = 200 changes only x, since the content's
    // pivot rests there already.
    const Case cases[] = {
        {"content scrolled", [&] { content.SetAnchoredPosition({0, 100}); },
         {-300, -1700, 600, 2000}},
        {"content grown", [&] { content.SetSizeDelta({0, 3000}); }, {-300, -2800, 600, 3000}},
        {"content moved by its transform",
         [&] { content.transform().SetLocalPosition({50, 200, 0}); }, {-250, -1800, 600, 2000}},
        {"view grown", [&] { view.SetSizeDelta({600, 600}); }, {-300, -1700, 600, 2000}},
        {"viewport switched to a window above the view",
         [&] { scroll->viewport = window; }, {-300, -1900, 600, 2000}},
    };
    // Left, bottom, width and height, measured from the view's centre. The top is at 200, so the
    // bottom is at 200 - 2000 = -1800.
    const Rect resting{-300, -1800, 600, 2000};
    ASSERT_EQ(scroll->ContentBounds(), resting);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shows that the undo worked, and gives the list a kept value that the change must then
        // replace.
        EXPECT_EQ(scroll->ContentBounds(), resting);
        c.change();
        EXPECT_EQ(scroll->ContentBounds(), c.bounds);
        // With no viewport set, the list measures against its own rectangle again.
        scroll->viewport = {};
        view.SetSizeDelta({600, 400});
        content.SetSizeDelta({0, 2000});
        // Also takes back the sideways shift made through the transform.
        content.SetAnchoredPosition({0, 0});
    }
}

// The view need not hold the content: a viewport beside it that moves while the
// list rests moves the bounds the content must stay within.
TEST_F(ScrollView, AListAtRestWakesWhenAViewportBesideTheContentMoves) {
    GameObject* canvas = &scroll->transform().parent()->gameObject();
    // The window is a sibling of the view and not a parent of the content, so moving it does not
    // carry the content along.
    auto* window = CreateUiObject(world, "Window", canvas)->GetComponent<RectTransform>();
    window->SetSizeDelta({600, 400});
    scroll->viewport = window;
    scroll->SetVerticalNormalizedPosition(1);
    world.RunFor(1);  // at rest at the top, the window over the view
    EXPECT_NEAR(Position(), 0, 0.5f);
    EXPECT_FALSE(scroll->IsScrolling());
    window->SetAnchoredPosition({0, 100});  // the window rises above the content's top
    world.RunFor(2);
    // The window's top went from 200 to 300, and the content's top rose by the same 100 to meet
    // it.
    EXPECT_NEAR(Position(), 100, 0.5f);  // the content followed it up
}

TEST_F(ScrollView, TouchingAGlidingListStopsIt) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 800});
    events->PointerDown(0, At(0, 0));
    // Checked before the release: the press alone must stop the glide.
    EXPECT_FALSE(scroll->IsScrolling());
    events->PointerUp(0, At(0, 0));
}

}  // namespace
