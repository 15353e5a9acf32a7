/*
 * Builds small UI trees in a world and checks the draw list that UiExtractor makes of them: which
 * items come, in what order, and with what pixels, colours, text pieces and clip rectangles. Sizes
 * are set in the canvas's reference units and expected back in screen pixels, at half the number,
 * with y rising upwards. The fixture makes the world, the screen and the canvases; each test
 * changes components and extracts again, so later checks in a test build on its earlier changes.
 * Fill shapes are also checked directly, as outlines in a unit square.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/UiExtractor.h"
#include "tests/engine/ui/ScrolledList.h"

using namespace Engine;

namespace {

// The shoelace sum: each edge, the last one back to the first point included, adds a cross
// product, and half the total is the area. The unit square sums to 2 and gives 1. The absolute
// value makes the winding direction irrelevant, and an empty outline gives 0.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

// A half-size phone screen: the canvas scales the 1080x1920 reference by 0.5.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : scope(world) {
        world.log.echoToStderr = false;
        // The first two numbers are the width and height in pixels; Extract below gives its list
        // the same size.
        Screen::Of(world) = {540, 960, 420};
    }
    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* g = CreateUiObject(world, name);
        g->AddComponent<CanvasScaler>();
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // Position and size are in reference units, with {0, 0} at the middle of the canvas. The
    // sprite's name differs from the object's, so a test can tell an item's `what` from its
    // `text`.
    Image* MakeImage(Canvas* c, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* g = CreateUiObject(world, name, &c->gameObject());
        auto* rt = g->GetComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* image = g->AddComponent<Image>();
        image->sprite = "img_" + name;
        return image;
    }
    // Starts from an empty list each time, so a test may change the tree and call it again without
    // old items staying on.
    DrawList Extract() {
        DrawList list;
        list.width = 540;
        list.height = 960;
        UiExtractor::Extract(world, list);
        return list;
    }

    // The order matters: the scope is built on the world, and members are destroyed in reverse, so
    // the scope ends before the world does.
    World world;
    World::Scope scope;
};

TEST_F(UiFixture, ImagesAreSpritesAtTheirScreenRectanglesCanvasesBySortOrder) {
    // The upper canvas is made first, so the order of creation alone would give the wrong result.
    Canvas* top = MakeCanvas("Popup", 10);
    Canvas* bottom = MakeCanvas("Hud", 0);
    MakeImage(top, "Window", {0, 0}, {400, 200});
    Image* bar = MakeImage(bottom, "Bar", {0, 800}, {1080, 160});
    bar->color = Color{0, 0, 0, 0.5f};
    DrawList list = Extract();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].what, "Bar");  // the lower sort order first
    EXPECT_EQ(list.items[1].what, "Window");
    const DrawItem& w = list.items[1];
    EXPECT_EQ(w.kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(w.text, "img_Window");
    // 400x200 reference units in the middle of a half-size screen.
    Rect r = w.points.size() == 4
                 ? Rect{w.points[0].x, w.points[0].y, w.points[2].x - w.points[0].x,
                        w.points[2].y - w.points[0].y}
                 : Rect{};
    // Halved, the window is 200x100 pixels, so its left edge is (540 - 200) / 2 = 170 and its
    // lower edge (960 - 100) / 2 = 430. An outline without four points leaves the rectangle empty
    // and fails here instead of being read out of range.
    EXPECT_NEAR(r.x, 170, 0.01f);
    EXPECT_NEAR(r.y, 430, 0.01f);
    EXPECT_NEAR(r.width, 200, 0.01f);
    EXPECT_NEAR(r.height, 100, 0.01f);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
}

TEST_F(UiFixture, HiddenElementsAreNotDrawnAndGroupsFade) {
    Canvas* c = MakeCanvas("Hud", 0);
    // Two ways of hiding are tried: the whole object made inactive, and only its Image component
    // switched off.
    MakeImage(c, "Off", {}, {10, 10})->gameObject().SetActive(false);
    MakeImage(c, "Disabled", {}, {10, 10})->SetEnabled(false);
    Image* faded = MakeImage(c, "Faded", {}, {10, 10});
    // The group sits on the canvas's object, above the image, so the fade has to come down from a
    // parent.
    c->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.25f);
    DrawList list = Extract();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].what, "Faded");
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.25f);
    (void)faded;
    c->SetEnabled(false);  // hides the tree, objects stay active
    EXPECT_TRUE(Extract().items.empty());
}

TEST_F(UiFixture, TextLinesAreWrappedPlacedAndScaledToPixels) {
    Canvas* c = MakeCanvas("Hud", 0);
    GameObject* g = CreateUiObject(world, "Label", &c->gameObject());
    g->GetComponent<RectTransform>()->SetSizeDelta({300, 400});
    auto* t = g->AddComponent<Text>();
    t->text = "The quick brown fox jumps over the lazy dog";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    ASSERT_TRUE(t->ResolvedFont()) << "install fonts-wqy-microhei";
    DrawList list = Extract();
    ASSERT_EQ(static_cast<int>(list.items.size()), t->lineCount());
    ASSERT_GE(list.items.size(), 2u);
    // Lines are placed from the top of a block centred on y = 480. With three lines of 24 pixels
    // the block starts at 480 + 36 = 516, and the lines are at 516, 492 and 468.
    float lineHeight = t->ResolvedFont()->LineHeight(40) * 0.5f;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& line = list.items[i];
        EXPECT_EQ(line.kind, DrawItem::Kind::Text);
        EXPECT_EQ(line.fontSize, 20);  // half the reference size
        EXPECT_FLOAT_EQ(line.align, 0.5f);
        EXPECT_NEAR(line.position.x, 270, 0.01f);
        EXPECT_NEAR(line.position.y, 480 + lineHeight * list.items.size() / 2 - lineHeight * i,
                    0.01f);
    }
    // A rectangle one line high keeps only what fits.
    g->GetComponent<RectTransform>()->SetSizeDelta({300, 60});
    EXPECT_EQ(Extract().items.size(), 1u);
    // The rectangle stays one line high; letting the text overflow brings all its lines back.
    t->verticalOverflow = Text::VerticalWrap::Overflow;
    EXPECT_EQ(static_cast<int>(Extract().items.size()), t->lineCount());
}

TEST_F(UiFixture, StyledTextGoesAsStyledPiecesOfEachLine) {
    Canvas* c = MakeCanvas("Hud", 0);
    GameObject* g = CreateUiObject(world, "Label", &c->gameObject());
    // Wide enough to keep each case on one line, so that each gives a single item.
    g->GetComponent<RectTransform>()->SetSizeDelta({1000, 400});
    auto* t = g->AddComponent<Text>();
    t->fontSize = 40;
    t->color = Color{1, 1, 1, 0.5f};
    ASSERT_TRUE(t->ResolvedFont()) << "install fonts-wqy-microhei";
    // The tag names only the colour; the half alpha is the label's own, which the coloured piece
    // must keep.
    const Color red{1, 0, 0, 0.5f};
    struct Case {
        const char* markup;
        bool rich;
        Text::FontStyle style;
        std::vector<TextSpan> spans;
    };
    const Color white{1, 1, 1, 0.5f};
    // Plain text has no spans, and tags are ordinary characters while rich text is off. A bold
    // label adds to what the tags say, so its <i> piece is both bold and italic, and it needs a
    // span even without any markup.
    std::vector<Case> cases = {
        {"Plain line", false, Text::FontStyle::Normal, {}},
        {"<b>tags</b> unread", false, Text::FontStyle::Normal, {}},
        {"<b>Win</b> by <color=red>10</color>", true, Text::FontStyle::Normal,
         {{"Win", true, false, white}, {" by ", false, false, white}, {"10", false, false, red}}},
        {"<i>all</i> bold", true, Text::FontStyle::Bold,
         {{"all", true, true, white}, {" bold", true, false, white}}},
        {"bold label", false, Text::FontStyle::Bold, {{"bold label", true, false, white}}},
    };
    // One Text component serves all cases, so each must set the markup, the rich flag and the
    // style anew.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.markup);
        t->text = k.markup;
        t->richText = k.rich;
        t->fontStyle = k.style;
        DrawList list = Extract();
        ASSERT_EQ(list.items.size(), 1u);
        const DrawItem& line = list.items[0];
        // The item carries the line without its tags as well as the pieces.
        EXPECT_EQ(line.text, t->PlainText());
        ASSERT_EQ(line.spans.size(), k.spans.size());
        for (size_t i = 0; i < k.spans.size(); ++i) {
            EXPECT_EQ(line.spans[i].text, k.spans[i].text);
            EXPECT_EQ(line.spans[i].bold, k.spans[i].bold);
            EXPECT_EQ(line.spans[i].italic, k.spans[i].italic);
            EXPECT_NEAR(line.spans[i].color.r, k.spans[i].color.r, 1e-4f);
            EXPECT_NEAR(line.spans[i].color.g, k.spans[i].color.g, 1e-4f);
            EXPECT_NEAR(line.spans[i].color.a, k.spans[i].color.a, 1e-4f);  // the label's fade
        }
    }
}

TEST_F(UiFixture, FillsCoverTheirShareOfTheRectangle) {
    Canvas* c = MakeCanvas("Hud", 0);
    Image* image = MakeImage(c, "Gauge", {}, {100, 100});
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f},
        {Image::FillMethod::Horizontal, 1, true, 0.3f},
        {Image::FillMethod::Vertical, 1, true, 0.6f},
        {Image::FillMethod::Radial360, 0, true, 0.25f},
        {Image::FillMethod::Radial360, 2, false, 0.7f},
        {Image::FillMethod::Radial180, 0, true, 0.5f},
        {Image::FillMethod::Radial90, 3, true, 1.f / 3},
        {Image::FillMethod::Radial360, 1, true, 1.f},
    };
    for (const Case& k : cases) {
        image->fillMethod = k.method;
        image->fillOrigin = k.origin;
        image->fillClockwise = k.clockwise;
        image->SetFillAmount(k.amount);
        std::vector<Vector2> shape = UiExtractor::FillShape(*image);
        // In a unit square the area filled is the amount itself, save for a sweep about a corner:
        // a third of 90 degrees is 30, which cuts a triangle with sides 1 and tan 30, about 0.289
        // in area and not 0.333.
        float expected = k.amount;
        if (k.method == Image::FillMethod::Radial90)
            expected = 0.5f * std::tan(30 * Mathf::Deg2Rad);
        // Sweeps go by angle, so area follows the amount only roughly: 0.7 of a turn about the
        // centre, 252 degrees, covers about 0.709 of the square, just within the tolerance.
        EXPECT_NEAR(Area(shape), expected, 0.01f)
            << static_cast<int>(k.method) << " origin " << k.origin;
        // The area alone would not show a shape of the right size lying partly outside the image.
        for (Vector2 p : shape) {
            EXPECT_GE(p.x, -1e-4f);
            EXPECT_LE(p.x, 1 + 1e-4f);
            EXPECT_GE(p.y, -1e-4f);
            EXPECT_LE(p.y, 1 + 1e-4f);
        }
    }
    // A clockwise quarter from the bottom covers the bottom-left quarter.
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = true;
    image->SetFillAmount(0.25f);
    for (Vector2 p : UiExtractor::FillShape(*image)) {
        EXPECT_LE(p.x, 0.5f + 1e-4f);
        EXPECT_LE(p.y, 0.5f + 1e-4f);
    }
    image->SetFillAmount(0);
    // With nothing filled there is no outline, and the image gives no item at all.
    EXPECT_TRUE(UiExtractor::FillShape(*image).empty());
    EXPECT_TRUE(Extract().items.empty());
}

}  // namespace

// What a list's view holds carries the view's rectangle on screen; a list in a
// list carries the overlap of both views; the rest is not cut.
TEST_F(UiFixture, ScrolledRowsCarryTheirViewsRectangleNestedViewsOverlap) {
    Canvas* c = MakeCanvas("C", 0);
    ScrolledList list(world, &c->gameObject(), Color{1, 0, 0, 1});
    // The view is 300x200 pixels about (270, 480), hence 120 to 420 and 380 to 580. The overlap
    // takes the larger of the lower bounds and the smaller of the upper ones: x from 170 to 420,
    // while y stays 405 to 455, which lies wholly inside the outer view.
    DrawList out = Extract();
    // The canvas halves the reference: the view is 300x200 at the screen's centre.
    const Vector2 viewMin{120, 380}, viewMax{420, 580};
    // The sideways view spans x 170..520 and y 405..455 on screen.
    const Vector2 bothMin{170, 405}, bothMax{420, 455};
    const struct {
        const char* what;
        bool clipped;
        Vector2 min, max;
    } cases[] = {
        {"Above", false, {}, {}},        {"Below", false, {}, {}},
        {"RowAbove", true, viewMin, viewMax}, {"RowEdge", true, viewMin, viewMax},
        {"RowInside", true, viewMin, viewMax}, {"RowBelow", true, viewMin, viewMax},
        {"ChipInnerCut", true, bothMin, bothMax}, {"ChipShown", true, bothMin, bothMax},
        {"ChipOuterCut", true, bothMin, bothMax},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto items = out.Find(k.what);
        // Entries that a view cuts are still expected in the list, once each; the clip rectangle
        // tells how much of them may show.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->clipped, k.clipped);
        // The clip corners are compared only for items marked as clipped.
        if (!k.clipped) continue;
        EXPECT_NEAR(items[0]->clipMin.x, k.min.x, 0.01f);
        EXPECT_NEAR(items[0]->clipMin.y, k.min.y, 0.01f);
        EXPECT_NEAR(items[0]->clipMax.x, k.max.x, 0.01f);
        EXPECT_NEAR(items[0]->clipMax.y, k.max.y, 0.01f);
    }

    // A sideways view moved wholly out of the outer one draws nothing; a
    // switched-off list cuts nothing.
    list.inner->GetComponent<RectTransform>()->SetAnchoredPosition({900, -100});
    out = Extract();
    // The two views no longer overlap, so the chips go, while the outer list's own rows are drawn
    // as before.
    EXPECT_TRUE(out.Find("ChipShown").empty());
    EXPECT_EQ(out.Find("RowInside").size(), 1u);
    list.list->SetEnabled(false);
    list.inner->SetEnabled(false);
    out = Extract();
    ASSERT_EQ(out.Find("RowAbove").size(), 1u);
    // The same row carried the view's rectangle above; with the lists off it is still drawn, but
    // uncut.
    EXPECT_FALSE(out.Find("RowAbove")[0]->clipped);
}
