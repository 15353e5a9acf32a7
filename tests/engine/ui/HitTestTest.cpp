/*
 * Checks which elements a pointer position reaches and in what order. The tests build small trees
 * of canvases and images, ask for the hits at a point and compare the names, topmost first. Many
 * then change the tree and look again, since a lookup must reflect the state of that moment. The
 * last test uses a scrolled list and also sends taps, to see which of two overlapping buttons
 * receives the click.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScrolledList.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Keeps the order of the hits, so comparing the names also checks the stacking. The objects must
// still exist, as the names are read through their pointers.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name);
    return out;
}

class HitTest : public UiFixture {};

TEST_F(HitTest, AllElementsUnderThePointTopmostFirstWithTheirTags) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    MakeImage(&low->gameObject(), "Background", {0, 0}, {1080, 1920}, "Ignore Raycaster");
    Image* panel = MakeImage(&low->gameObject(), "Panel", {0, 0}, {400, 400});
    MakeImage(&panel->gameObject(), "Ball", {0, 0}, {100, 100}, "Ball");
    MakeImage(&high->gameObject(), "Popup", {150, 0}, {200, 200}, "Popup");

    std::vector<RaycastResult> hits = events->RaycastAll(At(0, 0));
    // Ball is a child of Panel and is drawn after it, so it comes first. Popup starts at x = 50
    // and is not reached here.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Ball", "Panel", "Background"}));
    EXPECT_EQ(hits[0].tag, "Ball");
    // The tag does not take the element out of the result; it is handed on for the caller to
    // judge.
    EXPECT_EQ(hits[2].tag, "Ignore Raycaster");

    // The higher canvas stacks above even though it holds a single element.
    hits = events->RaycastAll(At(150, 0));
    // At x = 150 the point is inside Popup (50 to 250) and Panel (-200 to 200) but past Ball,
    // which ends at 50.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Popup", "Panel", "Background"}));
    EXPECT_EQ(hits[0].sortingOrder, 5);

    // Raising the lower canvas puts its elements on top.
    low->sortingOrder = 10;
    // The order is now 10 against 5, and the next lookup shows it without an update call in
    // between.
    EXPECT_EQ(Names(events->RaycastAll(At(150, 0))),
              (std::vector<std::string>{"Panel", "Background", "Popup"}));

    // Siblings: the later one draws over the earlier one.
    panel->gameObject().transform().SetAsFirstSibling();
    // Panel takes Ball along when it moves behind Background. The drawing order is now Panel,
    // Ball, Background, and the hits list it in reverse.
    EXPECT_EQ(Names(events->RaycastAll(At(0, 0))),
              (std::vector<std::string>{"Background", "Ball", "Panel"}));
}

TEST_F(HitTest, ChildrenFollowTheirParentsRectanglesBetweenLookups) {
    Canvas* c = MakeCanvas("C");
    Image* panel = MakeImage(&c->gameObject(), "Panel", {0, 0}, {200, 200});
    Image* other = MakeImage(&c->gameObject(), "Other", {300, 0}, {100, 100});
    // Stretched over its parent, whatever the parent's size.
    Image* fill = MakeImage(&panel->gameObject(), "Fill", {0, 0}, {0, 0});
    auto* rt = fill->GetComponent<RectTransform>();
    // The anchors sit at opposite corners of the parent, and the size delta is added to the span
    // between them. A delta of zero therefore gives exactly the parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // Panel reaches from -100 to 100, so 90 is inside it. The 150 tested next is outside and still
    // short of Other, which starts at 250.
    EXPECT_EQ(Names(events->RaycastAll(At(90, 0))), (std::vector<std::string>{"Fill", "Panel"}));
    EXPECT_TRUE(events->RaycastAll(At(150, 0)).empty());

    panel->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    // The width is right at once, with no frame or canvas update after the parent grew.
    EXPECT_FLOAT_EQ(rt->width(), 400);
    EXPECT_EQ(Names(events->RaycastAll(At(150, 0))), (std::vector<std::string>{"Fill", "Panel"}));

    // The fill keeps its anchors and offsets under the new parent, so its width changes from 400
    // to the 100 of Other.
    fill->gameObject().SetParent(&other->gameObject(), false);
    EXPECT_FLOAT_EQ(rt->width(), 100);
    EXPECT_EQ(Names(events->RaycastAll(At(300, 0))), (std::vector<std::string>{"Fill", "Other"}));
    // Fill now covers 250 to 350 only, which leaves Panel alone at this point.
    EXPECT_EQ(Names(events->RaycastAll(At(150, 0))), std::vector<std::string>{"Panel"});

    // A smaller screen shrinks the canvas and what is stretched over it.
    fill->gameObject().SetParent(&c->gameObject(), false);
    EXPECT_FLOAT_EQ(rt->width(), 1080);
    Screen::Of(world) = {540, 960, 420};
    // The screen values are simply overwritten, so the canvases are laid out again before the
    // sizes are read.
    Canvas::ForceUpdateCanvases(world);
    // Compared with the canvas instead of a fixed number, because canvas units and pixels may
    // differ. The pixel size is checked separately below.
    EXPECT_FLOAT_EQ(rt->width(), c->GetComponent<RectTransform>()->width());
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 0, 540, 960}));
}

TEST_F(HitTest, OneCanvasRaycasterSeesOnlyItsOwnCanvas) {
    Canvas* a = MakeCanvas("A", 0);
    Canvas* b = MakeCanvas("B", 1);
    MakeImage(&a->gameObject(), "InA", {0, 0}, {100, 100}, "Ball");
    MakeImage(&b->gameObject(), "InB", {0, 0}, {100, 100});
    std::vector<RaycastResult> hits;
    // Asks the raycaster of canvas A directly, so InB is left out although its canvas sorts
    // higher.
    a->GetComponent<GraphicRaycaster>()->Raycast(At(0, 0), hits);
    EXPECT_EQ(Names(hits), std::vector<std::string>{"InA"});
}

TEST_F(HitTest, DisabledCanvasHidesItsTreeWhileTheObjectsStayActive) {
    Canvas* c = MakeCanvas("Screen");
    Image* button = MakeImage(&c->gameObject(), "Button", {0, 0}, {100, 100});
    ASSERT_EQ(events->RaycastAll(At(0, 0)).size(), 1u);

    c->SetEnabled(false);
    EXPECT_TRUE(events->RaycastAll(At(0, 0)).empty());
    EXPECT_TRUE(button->gameObject().activeInHierarchy());  // scripts keep running
    EXPECT_TRUE(button->isActiveAndEnabled());
    // Being active and being drawn are separate: the element itself is unchanged, but its canvas
    // is off.
    EXPECT_FALSE(button->IsDrawn());

    c->SetEnabled(true);
    // The opposite case: the object goes inactive, which reaches its children, while the canvas
    // component keeps its own enabled flag.
    c->gameObject().SetActive(false);
    EXPECT_TRUE(events->RaycastAll(At(0, 0)).empty());
    EXPECT_FALSE(button->isActiveAndEnabled());
    EXPECT_TRUE(c->enabled());

    c->gameObject().SetActive(true);
    EXPECT_EQ(events->RaycastAll(At(0, 0)).size(), 1u);
}

TEST_F(HitTest, NestedCanvasSwitchedOffHidesOnlyItsPart) {
    Canvas* root = MakeCanvas("Root");
    Image* tab = MakeImage(&root->gameObject(), "Tab", {0, 0}, {400, 400});
    // The nested canvas sits on the same object as the Tab image, so it governs that image as well
    // as Card below it.
    Canvas* tabCanvas = tab->gameObject().AddComponent<Canvas>();
    MakeImage(&tab->gameObject(), "Card", {0, 0}, {100, 100});
    MakeImage(&root->gameObject(), "Frame", {0, 0}, {1000, 1000});
    // Frame is a later sibling of Tab and stays above it; the nested canvas does not lift its
    // elements out of the tree order.
    EXPECT_EQ(Names(events->RaycastAll(At(0, 0))),
              (std::vector<std::string>{"Frame", "Card", "Tab"}));
    tabCanvas->SetEnabled(false);
    EXPECT_EQ(Names(events->RaycastAll(At(0, 0))), std::vector<std::string>{"Frame"});
}

// All elements cover the same point and each is ruled out in its own way, so a single name may
// remain.
TEST_F(HitTest, ElementsThatTakeNoPointer) {
    Canvas* c = MakeCanvas("C");
    Image* off = MakeImage(&c->gameObject(), "NotTarget", {0, 0}, {100, 100});
    off->raycastTarget = false;
    Image* disabled = MakeImage(&c->gameObject(), "Disabled", {0, 0}, {100, 100});
    disabled->SetEnabled(false);
    Image* hidden = MakeImage(&c->gameObject(), "ScaledToNothing", {0, 0}, {100, 100});
    hidden->transform().SetLocalScale({0, 0, 0});
    Image* grouped = MakeImage(&c->gameObject(), "Grouped", {0, 0}, {100, 100});
    grouped->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Has no setting of its own and must be left out because of the group on its parent.
    Image* child = MakeImage(&grouped->gameObject(), "ChildOfGroup", {0, 0}, {50, 50});
    Image* faded = MakeImage(&c->gameObject(), "Transparent", {0, 0}, {100, 100});
    faded->color.a = 0;  // invisible but still there for pointers

    std::vector<RaycastResult> hits = events->RaycastAll(At(0, 0));
    EXPECT_EQ(Names(hits), std::vector<std::string>{"Transparent"});
    (void)child;
    // Just outside the edge.
    EXPECT_TRUE(events->RaycastAll(At(51, 0)).empty());
    // (50, 50) is the very corner of the 100 x 100 image, while 51 above was already outside.
    EXPECT_EQ(events->RaycastAll(At(50, 50)).size(), 1u);  // edges count
}

TEST_F(HitTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Canvas* c = MakeCanvas("C");
    Image* bar = MakeImage(&c->gameObject(), "Bar", {0, 0}, {400, 20});
    // The bar of 400 x 20 becomes 20 wide and 400 high, so (0, 150) is on it and (150, 0) is not.
    bar->transform().SetLocalEulerAngles({0, 0, 90});  // now upright
    EXPECT_EQ(events->RaycastAll(At(0, 150)).size(), 1u);
    EXPECT_TRUE(events->RaycastAll(At(150, 0)).empty());
    bar->transform().SetLocalEulerAngles({0, 0, 0});
    // Half the scale makes the bar 200 wide. It ends at 100, which puts 150 outside and 90 inside.
    bar->transform().SetLocalScale({0.5f, 1, 1});
    EXPECT_TRUE(events->RaycastAll(At(150, 0)).empty());
    EXPECT_EQ(events->RaycastAll(At(90, 0)).size(), 1u);
}

TEST_F(HitTest, ScaledCanvasMapsScreenPixelsToCanvasUnits) {
    Screen::Of(world) = {720, 1280, 320};  // two thirds of the design size
    Canvas* c = MakeCanvas("C");
    MakeImage(&c->gameObject(), "Corner", {440, 860}, {200, 200});  // near the top-right
    Canvas::ForceUpdateCanvases(world);
    // 720 / 1080 and 1280 / 1920 are both two thirds, so width and height ask for the same scale.
    EXPECT_NEAR(c->scaleFactor(), 2.f / 3.f, 1e-5);
    // Canvas (440, 860) from the centre is screen (360 + 293.3, 640 + 573.3).
    EXPECT_EQ(events->RaycastAll({653, 1213}).size(), 1u);
    // The same offset taken without the scale gives (980, 1820), which is beyond the 720 x 1280
    // screen.
    EXPECT_TRUE(events->RaycastAll({540 + 440, 960 + 860}).empty());
}

// The raycaster keeps its list of elements between lookups: every change that
// adds, removes, hides or moves one shows in the very next lookup.
TEST_F(HitTest, TheNextLookupSeesEveryChangeOfTheElements) {
    Canvas* c = MakeCanvas("C");
    Image* panel = MakeImage(&c->gameObject(), "Panel", {0, 0}, {400, 400});
    Image* ball = MakeImage(&panel->gameObject(), "Ball", {0, 0}, {100, 100});
    Image* tab = MakeImage(&c->gameObject(), "Tab", {0, 0}, {300, 300});
    Canvas* tabCanvas = tab->gameObject().AddComponent<Canvas>();
    Image* card = MakeImage(&tab->gameObject(), "Card", {0, 0}, {50, 50});
    // The object is kept apart from its image because one row destroys that image. Later rows
    // reach the object through this pointer and put a new image on it.
    GameObject* ballObject = &ball->gameObject();
    using Names_ = std::vector<std::string>;
    // The rows build on each other: a change stays in force unless a later row reverses it, so the
    // expected hits hold only in this order.
    const struct {
        const char* change;
        std::function<void()> make;
        Names_ hits;
    } cases[] = {
        {"a nested canvas switched off", [&] { tabCanvas->SetEnabled(false); },
         {"Ball", "Panel"}},
        {"and on again", [&] { tabCanvas->SetEnabled(true); }, {"Card", "Tab", "Ball", "Panel"}},
        {"an object switched off", [&] { ballObject->SetActive(false); },
         {"Card", "Tab", "Panel"}},
        {"and on again", [&] { ballObject->SetActive(true); }, {"Card", "Tab", "Ball", "Panel"}},
        {"a graphic removed", [&] {
             // The step after the call lets the removal take effect before the lookup. From here
             // on the old image pointer must not be used.
             world.Destroy(ball);
             world.Step(0.02f);
         },
         {"Card", "Tab", "Panel"}},
        {"a graphic added", [&] { ballObject->AddComponent<Image>(); },
         {"Card", "Tab", "Ball", "Panel"}},
        {"a graphic no longer a target", [&] { tab->raycastTarget = false; },
         {"Card", "Ball", "Panel"}},
        {"an element moved out of the canvas", [&] { card->gameObject().SetParent(nullptr); },
         {"Ball", "Panel"}},
        {"an element created", [&] { MakeImage(&c->gameObject(), "Late", {0, 0}, {80, 80}); },
         {"Late", "Ball", "Panel"}},
        {"an element brought to the top", [&] { panel->gameObject().transform().SetAsLastSibling(); },
         {"Ball", "Panel", "Late"}},
    };
    // This lookup comes before any change, so the raycaster already has a list that the first row
    // can make outdated.
    EXPECT_EQ(Names(events->RaycastAll(At(0, 0))), (Names_{"Card", "Tab", "Ball", "Panel"}));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        k.make();
        EXPECT_EQ(Names(events->RaycastAll(At(0, 0))), k.hits);
    }
}

}  // namespace

// Rows scrolled out of their list's view take no pointer: it reaches what lies
// under them, here the panels above and below the list.
TEST_F(HitTest, RowsScrolledOutOfTheirViewLetThePointerThrough) {
    Canvas* c = MakeCanvas("C");
    ScrolledList list(world, &c->gameObject(), Color{1, 0, 0, 1});
    using L = ScrolledList;
    const struct {
        Vector2 at;
        const char* topmost;  // "": nothing
    } cases[] = {
        {{0, L::kRowAboveY}, "Above"},
        {{0, L::kAbove.y - 70}, "Above"},  // the edge row's part past the view
        {{0, L::kRowEdgeY - 20}, "RowEdge"},
        {{0, L::kRowInsideY}, "RowInside"},
        {{0, L::kRowBelowY}, "Below"},
        // The sideways list is cut by its own view and by the outer one.
        {{L::kChipShownX, L::kInnerCentre.y}, "ChipShown"},
        {{L::kChipInnerCutX, L::kInnerCentre.y}, ""},
        {{L::kChipOuterCutX, L::kInnerCentre.y}, ""},
    };
    for (const auto& k : cases) {
        std::vector<RaycastResult> hits = events->RaycastAll(At(k.at.x, k.at.y));
        // An empty result is turned into "", which the table uses for no hit, and front() is not
        // called on an empty list.
        EXPECT_EQ(hits.empty() ? "" : hits.front().gameObject->name, k.topmost)
            << "at " << k.at.x << ", " << k.at.y;
    }

    // A tap there clicks the panel, not the row drawn over it.
    int aboveClicks = 0, rowClicks = 0;
    // Both the panel and the row get a button, so the counters tell which of the two the tap
    // reached.
    list.above->AddComponent<Button>()->onClick.Add([&] { ++aboveClicks; });
    GameObject* row = world.Find("RowAbove");
    row->AddComponent<Button>()->onClick.Add([&] { ++rowClicks; });
    events->PointerDown(0, At(0, L::kRowAboveY));
    events->PointerUp(0, At(0, L::kRowAboveY));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(rowClicks, 0);

    // Scrolled back into the view, the row takes the tap again.
    list.list->SetContentAnchoredPosition({0, -L::kRowAboveY});
    // The content was shifted by the row's own offset, which brings the row to y = 0 under this
    // tap.
    events->PointerDown(0, At(0, 0));
    events->PointerUp(0, At(0, 0));
    EXPECT_EQ(rowClicks, 1);
    // The counters run on from the first tap, so 1 here means the panel heard nothing new.
    EXPECT_EQ(aboveClicks, 1);
}
