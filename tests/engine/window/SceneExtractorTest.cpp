/*
 * Builds small worlds, turns them into a flat list of screen items and checks which items appear,
 * in what order and where. The fixture holds the world, a tagged camera, the style and the list; a
 * test adds objects, calls Extract() and then looks items up by their "what" name. Order in the
 * list matters as much as content, since later items are drawn over earlier ones. Two further
 * tests check ViewProjection by itself, against the camera's own projection and on shapes that
 * reach behind the viewer. Expected positions are in pixels of a 1080 by 1920 screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/window/SceneExtractor.h"
#include "engine/window/ViewProjection.h"

using namespace Engine;

namespace {

// Used both as keys in the style's layer tables and as the layer given to test objects, so the two
// sides agree.
constexpr int kGrass = 12, kSand = 15, kWater = 4;

// A camera 10 units up behind the origin looking down +z, on a phone screen.
class SceneFixture : public ::testing::Test {
protected:
    // The scope is built from the world, so world must stay declared before it; members are built
    // in that order and destroyed in reverse.
    SceneFixture() : scope(world) {
        world.log.echoToStderr = false;
        style.layerColors = {{kGrass, Color{0, 0.6f, 0}},
                             {kSand, Color{0.9f, 0.8f, 0.5f}},
                             {kWater, Color{0, 0, 1}}};
        style.layerNames = {{kWater, "water"}};
        // The names the items carry are the game's choice.
        style.outlineTags = {{"OBArea", Color::white()}};
        style.outlineWhat = "outOfBounds";
        style.markerGroupTag = "FieldGuide";
        style.markerWhat = "marker";
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        // The view drops 10 units over a distance of 60, about 9.5 degrees, so objects near the z
        // axis and ahead of z = -20 are in sight.
        cam->transform().SetPosition({0, 10, -20});
        cam->transform().LookAt({0, 0, 40});
        camera = cam->AddComponent<Camera>();
        // Set once: Extract() clears the list before each run but doesn't set the size again.
        list.width = 1080;
        list.height = 1920;
    }

    // The position is the middle of the box, so its top lies at center.y + size.y / 2.
    GameObject* Box(const std::string& name, int layer, Vector3 center, Vector3 size,
                    bool trigger = false) {
        GameObject* g = world.CreateGameObject(name);
        g->layer = layer;
        g->transform().SetPosition(center);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }
    GameObject* Ball(const std::string& name, Vector3 at, float radius = 0.5f) {
        GameObject* g = world.CreateGameObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<SphereCollider>()->SetRadius(radius);
        return g;
    }
    // Looks the camera up anew on each call, so a test may move, disable or retag it between
    // calls. The same list is refilled, so item pointers obtained from Find before a call must not
    // be used after it.
    DrawList& Extract() {
        list.Clear();
        SceneExtractor(style).Extract(world, SceneExtractor::MainCamera(world), list);
        return list;
    }
    // Gives the first match, or the list's size if there is none. A missing item therefore
    // compares as later than every item present, so a "comes before" check fails when its left
    // side is missing.
    size_t IndexOf(const std::string& what) const {
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].what == what) return i;
        return list.items.size();
    }

    World world;
    World::Scope scope;
    SceneStyle style;
    Camera* camera;
    DrawList list;
};

// Allows a wide margin around the screen but rejects NaN, infinity and the huge coordinates that
// points close to the eye plane produce.
bool OnScreenish(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= -2000 && p.x <= 3200 &&
           p.y >= -2000 && p.y <= 4000;
}

TEST(ViewProjection, AgreesWithTheCameraAndRejectsWhatIsBehind) {
    World world;
    World::Scope scope(world);
    GameObject* g = world.CreateGameObject("Cam");
    g->transform().SetPosition({3, 5, -7});
    g->transform().SetRotation(Quaternion::Euler(20, 30, 0));
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 50;
    ViewProjection view = ViewProjection::Of(*cam, 1080, 1920);
    const Vector3 points[] = {{0, 0, 10}, {10, -2, 40}, {-30, 1, 200}, {5, 5, 5}};
    for (Vector3 p : points) {
        Vector3 expected = cam->WorldToScreenPoint(p, 1080, 1920);
        std::optional<Vector2> got = view.Project(p);
        // The optional must hold a value before it is dereferenced, so a failure here ends the
        // test.
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(got->x, expected.x, 0.05f);
        EXPECT_NEAR(got->y, expected.y, 0.05f);
    }
    // Stepping back along the camera's own forward direction puts the point behind it whatever the
    // rotation.
    Vector3 behind = g->transform().position() - g->transform().forward() * 5;
    EXPECT_FALSE(view.Project(behind).has_value());
}

TEST(ViewProjection, ClipsPolygonsAndSegmentsCrossingTheNearPlane) {
    ViewProjection view({0, 1, 0}, Quaternion::identity(), 60, 0.3f, 1000, 1080, 1920);
    // A ground quad running from behind the camera far ahead.
    std::vector<Vector2> quad =
        view.ProjectPolygon({{-50, 0, -100}, {50, 0, -100}, {50, 0, 500}, {-50, 0, 500}});
    ASSERT_GE(quad.size(), 3u);
    // Cutting at the near plane alone wouldn't be enough. A corner 50 units to the side and only
    // 0.3 ahead would land more than 100,000 pixels off, so the polygon must also be trimmed
    // towards the screen.
    for (Vector2 p : quad) EXPECT_TRUE(OnScreenish(p)) << p.x << "," << p.y;
    // Wholly behind: nothing.
    EXPECT_TRUE(view.ProjectPolygon({{-1, 0, -5}, {1, 0, -5}, {1, 0, -2}}).empty());
    Vector2 a, b;
    ASSERT_TRUE(view.ProjectSegment({0, 0, -10}, {0, 0, 50}, a, b));
    EXPECT_TRUE(OnScreenish(a) && OnScreenish(b));
    // Both ends lie behind the camera, at z = -10 and z = -1, so there is nothing left to cut and
    // the call reports false.
    EXPECT_FALSE(view.ProjectSegment({0, 0, -10}, {0, 5, -1}, a, b));
}

TEST_F(SceneFixture, GroundIsDrawnLowestFirstAndObjectsFarBeforeNear) {
    Box("Grass", kGrass, {0, -0.5f, 100}, {60, 1, 300});
    // The bunker's top is at -0.45 + 0.5 = 0.05 and the grass's at -0.5 + 0.5 = 0. The grass must
    // be drawn first, or it would cover the sand.
    Box("Bunker", kSand, {5, -0.45f, 30}, {10, 1, 10});
    Ball("Far", {0, 3, 80});
    Ball("Near", {0, 3, 10});
    Extract();
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().what, "sky");
    // Every top of the grass comes before the bunker's top, which is higher.
    size_t lastGrassTop = 0, firstSand = list.items.size();
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& it = list.items[i];
        // An item counts as a top only if it has exactly the layer's colour from the style; items
        // of the layer in another shade are passed over.
        if (it.layer == kGrass && it.color == style.layerColors[kGrass]) lastGrassTop = i;
        // firstSand starts at the list's size, so the last condition holds only for the first
        // match. If no sand were found it would keep that size, and the ball check below would
        // fail.
        if (it.layer == kSand && it.color == style.layerColors[kSand] && firstSand > i)
            firstSand = i;
    }
    EXPECT_LT(lastGrassTop, firstSand);
    auto balls = list.Find("ball");
    ASSERT_EQ(balls.size(), 2u);
    // A larger depth is farther away: the ball at z = 80 has to precede the one at z = 10.
    EXPECT_GT(balls[0]->depth, balls[1]->depth);
    EXPECT_GT(IndexOf("ball"), firstSand);
    // Shadows lie on the ground, under the balls.
    EXPECT_EQ(list.Find("shadow").size(), 2u);
    EXPECT_LT(IndexOf("shadow"), IndexOf("ball"));
}

TEST_F(SceneFixture, TriggersShowOnlyAsWaterOrAsOutOfBoundsBorders) {
    Box("River", kWater, {0, -1.5f, 50}, {60, 3, 20}, true);
    GameObject* ob = Box("OBLeft", 0, {-50, 5, 100}, {40, 30, 300}, true);
    ob->tag = "OBArea";
    // A trigger with neither the water layer nor the out-of-bounds tag. Nothing else here uses
    // layer 7, so any item carrying it could only come from this box.
    Box("Invisible", 7, {0, 0, 30}, {5, 5, 5}, true);
    Extract();
    EXPECT_FALSE(list.Find("water").empty());
    EXPECT_FALSE(list.Find("outOfBounds").empty());
    for (const auto& it : list.items) EXPECT_NE(it.layer, 7) << it.what;
}

TEST_F(SceneFixture, InactiveObjectsDisabledShapesAndWhatIsBehindAreLeftOut) {
    // This ball and the next stand in plain view, so only the inactive object or the disabled
    // collider can keep them out. The two after them are enabled but lie behind the camera at z =
    // -20.
    Ball("Hidden", {0, 2, 20})->SetActive(false);
    Ball("Off", {0, 2, 20})->GetComponent<SphereCollider>()->SetEnabled(false);
    Ball("Behind", {0, 2, -40});
    Box("BehindBox", kGrass, {0, 0, -60}, {4, 4, 4});
    Extract();
    EXPECT_TRUE(list.Find("ball").empty());
    EXPECT_TRUE(list.Find("ground").empty());
    EXPECT_TRUE(list.Find("shadow").empty());
}

TEST_F(SceneFixture, AFarBallKeepsAVisibleSize) {
    // The ball is about 920 units away with a radius of 0.02, a ratio of 1 to 46,000. Its true
    // size would be far below a pixel, so the style's minimum radius must take over, while the
    // centre stays where the camera puts it.
    Ball("Tiny", {0, 1, 900}, 0.02f);
    Extract();
    auto balls = list.Find("ball");
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FLOAT_EQ(balls[0]->radius, style.minSphereRadius);
    Vector3 expected = camera->WorldToScreenPoint({0, 1, 900}, 1080, 1920);
    EXPECT_NEAR(balls[0]->center.x, expected.x, 0.1f);
    EXPECT_NEAR(balls[0]->center.y, expected.y, 0.1f);
}

TEST_F(SceneFixture, MarkersAreTheNumberedChildrenOfTheGuideAndDoNotOverlap) {
    GameObject* guide = world.CreateGameObject("FieldGuide");
    guide->tag = "FieldGuide";
    world.CreateGameObject("50", guide)->transform().SetPosition({-20, 0, 50});
    world.CreateGameObject("100", guide)->transform().SetPosition({20, 0, 100});
    world.CreateGameObject("ZeroPoint", guide);  // a helper, not a marker
    // Two numbers at one spot: only the nearer one is written.
    world.CreateGameObject("75", guide)->transform().SetPosition({0, 0, 30.01f});
    // Created after "75" but 0.01 closer to the camera, so distance and not creation order must
    // decide which number stays.
    world.CreateGameObject("25", guide)->transform().SetPosition({0, 0, 30});
    Extract();
    std::vector<std::string> texts;
    for (const DrawItem* it : list.Find("marker"))
        if (it->kind == DrawItem::Kind::Text) texts.push_back(it->text);
    // Sorted because drawing order isn't the point here. The order is that of strings, so "100"
    // comes before "25".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"100", "25", "50"}));
    for (const DrawItem* it : list.Find("marker")) {
        if (it->kind == DrawItem::Kind::Text) {
            EXPECT_GE(it->fontSize, style.minMarkerText);
        }
    }
}

TEST_F(SceneFixture, LinesBecomeSegmentsWithTheirColoursFromStartToEnd) {
    GameObject* g = world.CreateGameObject("Trail");
    auto* line = g->AddComponent<LineRenderer>();
    line->startColor = Color::red();
    line->endColor = Color::blue();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 10});
    line->SetPosition(1, {0, 10, 40});
    line->SetPosition(2, {0, 0, 70});
    Extract();
    auto segments = list.Find("trail");
    // Three points give two segments. The first in the list runs from z = 40 to z = 70, the second
    // from z = 10 to z = 40, so the line's end colour is found in the first and its start colour
    // in the second.
    ASSERT_EQ(segments.size(), 2u);
    // Far first: the second half of the line, ending blue.
    EXPECT_EQ(segments[0]->colors.back(), Color::blue());
    EXPECT_EQ(segments[1]->colors.front(), Color::red());
    for (const DrawItem* s : segments) EXPECT_GE(s->width, style.minLineWidth);
    line->SetEnabled(false);
    EXPECT_TRUE(Extract().Find("trail").empty());
}

TEST_F(SceneFixture, TheAimArrowPointsWhereTheCameraLooks) {
    style.figures = {{"Respawn", "aim", SceneStyle::FigureKind::Aim, Color::yellow(), {}, 10}};
    GameObject* tee = world.CreateGameObject("Respawn");
    tee->tag = "Respawn";
    tee->transform().SetPosition({0, 0, 0});
    // Extracts again on every call, so the result follows the camera's current pose. With the
    // wrong number of parts it returns a zero vector rather than index past the end. Point 1 of
    // the head is the arrow's tip.
    auto tip = [&]() {
        Extract();
        auto parts = list.Find("aim");
        EXPECT_EQ(parts.size(), 2u);  // shaft and head
        return parts.size() == 2 ? parts[1]->points[1] : Vector2{};
    };
    Vector2 straight = tip();
    // Camera and tee both have x = 0 and the view runs along +z, so the tip falls on the middle
    // column, 1080 / 2.
    EXPECT_NEAR(straight.x, 540, 1.f);
    // The camera turned to the right of the course: the arrow follows its view.
    camera->transform().SetPosition({-10, 10, -17});
    camera->transform().LookAt({30, 0, 30});
    Vector2 turned = tip();
    Vector3 flat = camera->transform().forward();
    // The arrow lies flat, so the camera's downward tilt must be dropped before the direction is
    // scaled to length.
    flat.y = 0;
    Vector3 expected =
        camera->WorldToScreenPoint(flat.Normalized() * 10 + Vector3{0, 0.04f, 0}, 1080, 1920);
    EXPECT_NEAR(turned.x, expected.x, 3.f);
    EXPECT_NEAR(turned.y, expected.y, 3.f);
}

TEST_F(SceneFixture, WithoutACameraOnlyTheSkyIsDrawn) {
    Ball("B", {0, 1, 10});
    // MainCamera then returns null, and Extract() passes that null on, so the extractor has to
    // accept it and still add the sky.
    camera->SetEnabled(false);
    EXPECT_EQ(SceneExtractor::MainCamera(world), nullptr);
    Extract();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].what, "sky");
}

TEST_F(SceneFixture, TheCameraTaggedMainIsPreferred) {
    GameObject* other = world.CreateGameObject("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(SceneExtractor::MainCamera(world), camera);
    world.Find("Main Camera")->tag = "Untagged";
    Camera* found = SceneExtractor::MainCamera(world);
    // With no tagged camera left, either one will do; the test fixes no order between them, only
    // that the result isn't null.
    EXPECT_TRUE(found == camera || found == second);
}

}  // namespace
