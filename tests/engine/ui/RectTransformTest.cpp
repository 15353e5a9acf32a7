/*
 * Checks how UI rectangles follow from anchors, pivots, offsets and parents, how a canvas scales
 * to the screen, and how group alpha and fill amounts are worked out. The tests build objects
 * through the fixture, change their properties and read the derived values back at once, without
 * stepping the world. Screen positions start at the bottom left with y going up, so a negative y
 * offset from a top anchor points down into the parent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;

namespace {

class Rects : public UiFixture {};

TEST_F(Rects, AnchorsPivotSizeAndOffsets) {
    Canvas* c = MakeCanvas("C");
    GameObject* panel = CreateUiObject(world, "Panel", &c->gameObject());
    auto* rt = panel->GetComponent<RectTransform>();
    // Stretched over the canvas with 100-unit margins.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({100, 100});
    rt->SetOffsetMax({-100, -100});
    // The canvas is 1080 x 1920, so the margins leave 1080 - 200 by 1920 - 200. The size delta is
    // offset max minus offset min, -100 - 100 = -200, and equal margins keep the centred pivot on
    // the middle of the anchors, hence the zero position.
    EXPECT_FLOAT_EQ(rt->width(), 880);
    EXPECT_FLOAT_EQ(rt->height(), 1720);
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-200, -200}));
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, 0}));
    auto corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{100, 100, 0}));
    EXPECT_EQ(corners[2], (Vector3{980, 1820, 0}));

    // A child pinned to the top-left corner of the panel.
    GameObject* badge = CreateUiObject(world, "Badge", panel);
    auto* b = badge->GetComponent<RectTransform>();
    b->SetAnchors({0, 1}, {0, 1});
    b->SetPivot({0, 1});
    b->SetSizeDelta({50, 40});
    b->SetAnchoredPosition({10, -10});
    // The panel's corner is at (100, 1820), which puts the pivot at (110, 1810). The pivot is the
    // badge's own top left, so its bottom edge is 40 lower, at 1770.
    EXPECT_EQ(b->ScreenRect(), (Rect{110, 1770, 50, 40}));
    EXPECT_EQ(b->offsetMin(), (Vector2{10, -50}));
    EXPECT_EQ(b->offsetMax(), (Vector2{60, -10}));

    // Growing the panel keeps the badge on its corner.
    rt->SetOffsetMax({0, 0});
    EXPECT_EQ(b->anchoredPosition(), (Vector2{10, -10}));
    // The panel's top went from 1820 to 1920: 1920 - 10 - 40 = 1870.
    EXPECT_EQ(b->ScreenRect(), (Rect{110, 1870, 50, 40}));

    // The pivot moves the rectangle around the anchored point.
    b->SetPivot({0.5f, 0.5f});
    // The anchored point stays at (110, 1910), and half the size comes off each way: 110 - 25 and
    // 1910 - 20.
    EXPECT_EQ(b->ScreenRect(), (Rect{85, 1890, 50, 40}));
}

// The anchored position is kept until it may have changed: each change below
// must give the new one.
TEST_F(Rects, AnchoredPositionFollowsItsTransformAndItsParentsRectangle) {
    Canvas* c = MakeCanvas("C");
    struct Case {
        const char* what;
        std::function<void(GameObject& holder, RectTransform& child)> change;
        Vector2 anchored;
    };
    // The second case keeps the child's local position: the holder's lower corner goes to (-50,
    // -50), so (10, 20) becomes (60, 70). In the third the holder is still empty, so its corners
    // coincide and new anchors change nothing.
    const Case cases[] = {
        {"moved by its transform",
         [](GameObject&, RectTransform& r) { r.transform().SetLocalPosition({30, 40, 0}); },
         {30, 40}},
        // A holder without a rectangle counts as an empty one at its origin; given
        // one (100 x 100 around its centre) the child's corner anchors move.
        {"its holder given a rectangle",
         [](GameObject& h, RectTransform&) { h.AddComponent<RectTransform>(); }, {60, 70}},
        {"its anchors moved", [](GameObject&, RectTransform& r) { r.SetAnchors({1, 1}, {1, 1}); },
         {10, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject* holder = world.CreateGameObject(k.what, &c->gameObject());
        auto* child = CreateUiObject(world, "Child", holder)->GetComponent<RectTransform>();
        child->SetAnchors({0, 0}, {0, 0});
        child->SetAnchoredPosition({10, 20});
        // This read comes before the change so that a kept value exists and could go stale.
        EXPECT_EQ(child->anchoredPosition(), (Vector2{10, 20}));
        k.change(*holder, *child);
        EXPECT_EQ(child->anchoredPosition(), k.anchored);
    }
}

TEST_F(Rects, CanvasScalerMatchesWidthOrHeightOnALogScale) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The scales are relative to 1080 x 1920. Match 0 takes the width ratio and match 1 the height
    // ratio, as in 2400 / 1920 = 1.25. In the last case the ratios are 0.5 and 1, and halfway
    // between their logarithms is the square root of 0.5, not 0.75.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {1080, 1920, 1, 1},
        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},
        {1440, 2560, 0, 4.f / 3},
        {2048, 1536, 1, 0.8f},
        {2048, 1536, 0, 2048.f / 1080},
        {540, 1920, 0.5f, 0.70710678f},  // half the width, same height: the geometric mean
    };
    for (const Case& c : cases) {
        Screen::Of(world) = {c.w, c.h, 420};
        Canvas* canvas = MakeCanvas("C");
        canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5)
            << c.w << "x" << c.h << " match " << c.match;
        auto* rt = canvas->GetComponent<RectTransform>();
        EXPECT_NEAR(rt->width() * c.scale, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(rt->height() * c.scale, static_cast<float>(c.h), 0.01f);
        world.DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(Rects, CanvasGroupAlphaMultipliesDownTheTree) {
    Canvas* c = MakeCanvas("C");
    auto* outer = c->gameObject().AddComponent<CanvasGroup>();
    Image* panel = MakeImage(&c->gameObject(), "Panel", {0, 0}, {100, 100});
    auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
    Image* icon = MakeImage(&panel->gameObject(), "Icon", {0, 0}, {10, 10});
    icon->color.a = 0.5f;
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // The icon's own 0.5 times both groups, 0.5 x 0.5 x 0.5. Once the inner group ignores its
    // parents, the outer factor drops out and 0.25 is left.
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.125f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.25f);
    outer->SetAlpha(3);  // clamped
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
}

TEST_F(Rects, FillAmountIsClamped) {
    Canvas* c = MakeCanvas("C");
    Image* gauge = MakeImage(&c->gameObject(), "Gauge", {0, 0}, {100, 100});
    gauge->type = Image::Type::Filled;
    // NaN needs its own case because it compares false with both bounds, so a plain clamp would
    // let it through.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-1.f, 0.f}, {1.5f, 1.f}, {std::nanf(""), 0.f}}) {
        gauge->SetFillAmount(in);
        EXPECT_FLOAT_EQ(gauge->fillAmount(), out);
    }
}

}  // namespace
