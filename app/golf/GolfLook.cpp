/*
 * Gives a bare course its visible shapes: meshes and materials built in code and hung on objects
 * found by their colliders, tags and layers. Start runs DressCourse once, which walks the world,
 * makes the figures, arrows and landing ring and keeps references to them. From then on LateUpdate
 * picks up balls as they appear, compares their state with that of the frame before to drive the
 * golfer's clips and the ring, and turns the arrows with the camera. The references are checked at
 * each use, as the objects can go meanwhile.
 */
#include "app/golf/GolfLook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "game/core/FieldDefine.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/Raft.h"
#include "game/ui/TextureMover.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::Mesh;
using Engine::MeshRenderer;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// The palette of the course (see the art notes): sRGB as 0..1.
constexpr Color kFairway{0.424f, 0.761f, 0.290f};
constexpr Color kFairwayStripe{0.490f, 0.812f, 0.345f};
constexpr Color kRough{0.243f, 0.608f, 0.227f};
constexpr Color kDeepRough{0.184f, 0.478f, 0.180f};
constexpr Color kSand{0.910f, 0.824f, 0.604f};
constexpr Color kWater{0.184f, 0.561f, 0.847f};
constexpr Color kOutOfBounds{0.784f, 0.784f, 0.784f};
constexpr Color kInk{0.118f, 0.165f, 0.220f};
constexpr float kStripeLength = 10;  // yards of each mown band
constexpr float kAimLength = 9;

// `second` matters to the patterns that mix two colours, such as the fairway's stripes; the other
// callers leave it white.
Material Surface(const char* name, Color color, Material::Pattern pattern = Material::Pattern::Grain,
                 float scale = 0.6f, Color second = Color::white()) {
    Material m(name);
    m.color = color;
    m.pattern = pattern;
    m.patternScale = scale;
    m.secondColor = second;
    return m;
}

// Chooses the look from the object's layer alone. A layer without a case of its own gets the
// rough's colour under the name "ground", so new layers still show up.
Material SurfaceOf(int layer) {
    switch (layer) {
        case FieldDefine::FAIRWAY:
        case FieldDefine::FAIRWAY2:
            return Surface("fairway", kFairway, Material::Pattern::Stripes, kStripeLength,
                           kFairwayStripe);
        case FieldDefine::ROUGH:
        case FieldDefine::GRASS:
            return Surface("rough", kRough);
        case FieldDefine::LEAF:
            return Surface("deepRough", kDeepRough, Material::Pattern::Grain, 1.2f);
        case FieldDefine::BUNKER:
            return Surface("bunker", kSand, Material::Pattern::Grain, 0.25f);
        case FieldDefine::WATER:
            return Surface("water", kWater, Material::Pattern::Waves, 1, Color{0.36f, 0.68f, 0.93f});
        case FieldDefine::ROAD:
            return Surface("road", Color{0.62f, 0.56f, 0.46f}, Material::Pattern::Grain, 0.4f);
        case FieldDefine::ASPHALT:
            return Surface("asphalt", Color{0.30f, 0.30f, 0.33f}, Material::Pattern::Grain, 0.3f);
        case FieldDefine::ROCK:
            return Surface("rock", Color{0.50f, 0.47f, 0.44f}, Material::Pattern::Grain, 1.5f);
        default:
            return Surface("ground", kRough);
    }
}

// Adds the renderer that makes an object visible. Shadows are off unless asked for, which suits
// the flat ground pieces. DressCourse skips objects that have a renderer, so this also marks an
// object as dressed.
MeshRenderer* Give(GameObject& g, Mesh mesh, Material material, bool castShadows = false) {
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = Mesh::Share(std::move(mesh));
    r->material = std::move(material);
    r->castShadows = castShadows;
    return r;
}

// The offset is baked into the vertices, so a mesh can sit on its collider's centre without moving
// the object.
Mesh BoxAt(Vector3 size, Vector3 center, Color color = Color::white()) {
    Mesh m;
    m.Append(Mesh::Box(size, color), center);
    return m;
}

// A stick from `a` to `b` (a thin cylinder).
Mesh Stick(Vector3 a, Vector3 b, float radius, Color color, int segments = 6) {
    Mesh m;
    Vector3 d = b - a;
    // The cylinder grows along +y from its base, so it is put at `a` and turned from up to the
    // direction of `b`. The two points must differ, or there is no direction to turn to.
    m.Append(Mesh::Cylinder(radius, radius, d.Magnitude(), segments, color), a,
             Quaternion::FromToRotation(Vector3::up(), d.Normalized()));
    return m;
}

// The whole text has to be a number: "150" passes, "150yd" stops at the y and fails, and an empty
// text is refused first.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The out-of-bounds ground: a pale strip at grass height with white stakes
// every few yards along its edges.
void DressOutOfBounds(GameObject& g, const Engine::BoxCollider& box) {
    Vector3 size = box.size(), c = box.center();
    // `top` is the upper face of the strip, 0.04 above the bottom of the collider. The collider
    // itself may be tall; only its floor is drawn.
    float top = c.y - size.y * 0.5f + 0.04f;
    Mesh ground = BoxAt({size.x, 0.04f, size.z}, {c.x, top - 0.02f, c.z});
    Material m("outOfBounds");
    m.color = kOutOfBounds;
    m.pattern = Material::Pattern::Grain;
    m.patternScale = 0.8f;
    Give(g, std::move(ground), m);
    Mesh stakes;
    const float spacing = 8;
    const Mesh stake = Mesh::Box({0.12f, 1.1f, 0.12f});
    // The factors -0.5 and 0.5 pick the two long edges. A box 40 long gets six stakes on each, at
    // -20, -12, -4, 4, 12 and 20. They share one mesh, so the whole fence is a single renderer.
    for (float sx : {-0.5f, 0.5f})
        for (float z = -size.z * 0.5f; z <= size.z * 0.5f; z += spacing)
            stakes.Append(stake, {c.x + sx * size.x, top + 0.55f, c.z + z});
    GameObject* child = g.world().CreateGameObject("Stakes", &g);
    Material white("stake");
    white.color = Color::white();
    Give(*child, std::move(stakes), white, true);
}

void DressMarker(GameObject& marker) {
    // The sign stands upright, facing back down the course.
    GameObject* sign = marker.world().CreateGameObject("Sign", &marker);
    // Takes the rotation of the marker's parent, so a turn of the marker itself does not show. The
    // marker must have a parent; DressCourse checks that before it calls.
    sign->transform().SetRotation(marker.parent()->transform().rotation());
    Mesh m;
    for (float x : {-1.1f, 1.1f}) m.Append(Mesh::Box({0.14f, 2.0f, 0.14f}, kInk), {x, 1.0f, 0});
    // The board spans heights 1.55 to 3.45, so it overlaps the posts, which end at 2.0, and meets
    // the dark trim above.
    m.Append(Mesh::Box({3.2f, 1.9f, 0.12f}), {0, 2.5f, 0});
    m.Append(Mesh::Box({3.4f, 0.12f, 0.16f}, kInk), {0, 3.5f, 0});
    Material white("marker");
    white.color = Color::white();
    Give(*sign, std::move(m), white, true);
}

void DressTeePeg(GameObject& g) {
    Mesh peg;
    // The stem is 0.1 long and starts 0.1 below the origin, so the cup on it lies at the object's
    // own position.
    peg.Append(Mesh::Cylinder(0.025f, 0.04f, 0.1f, 8), {0, -0.1f, 0});
    peg.Append(Mesh::Cylinder(0.05f, 0.05f, 0.01f, 10), {0, 0, 0});
    Material m("tee");
    m.color = Color{0.95f, 0.6f, 0.15f};
    Give(g, std::move(peg), m, true);
    // The tee box: two white blocks either side.
    GameObject* blocks = g.world().CreateGameObject("TeeBlocks", &g);
    Mesh b;
    for (float x : {-2.5f, 2.5f}) b.Append(Mesh::Box({0.3f, 0.2f, 0.3f}), {x, 0.1f, 0.6f});
    Material w("teeMarker");
    w.color = Color{0.9f, 0.28f, 0.3f};
    Give(*blocks, std::move(b), w, true);
}

void DressRaft(GameObject& g, const Engine::BoxCollider& box) {
    Vector3 s = box.size(), c = box.center();
    Mesh planks;
    // A raft 4 wide gets six planks, one per 0.67; 92% of that is drawn, about 0.61, and the rest
    // is the gap. A very narrow raft still gets two.
    const int count = std::max(2, static_cast<int>(s.x / 0.6f));
    for (int i = 0; i < count; ++i) {
        float x = c.x - s.x * 0.5f + (i + 0.5f) * s.x / count;
        Color tone = i % 2 ? Color{0.62f, 0.42f, 0.24f} : Color{0.72f, 0.5f, 0.3f};
        planks.Append(Mesh::Box({s.x / count * 0.92f, s.y, s.z}, tone), {x, c.y, c.z});
    }
    Material wood("raft");
    Give(g, std::move(planks), wood, true);
}

// The aim arrow lying on the grass ahead of the ball, pointing along +z from
// the origin, `length` long: a dark rim, a gold fill with its left half a
// lighter highlight, and a tail that fades out towards the ball.
Mesh AimArrow(float length) {
    Mesh m;
    const Color gold{1.0f, 0.788f, 0.2f, 1}, light{1.0f, 0.88f, 0.5f, 1};
    const Color rim{kInk.r, kInk.g, kInk.b, 0.55f};
    // Adds one corner of the flat arrow and returns its index, which the shapes below use to share
    // corners.
    auto vertex = [&](float x, float z, Color c) {
        m.positions.push_back({x, 0, z});
        m.normals.push_back(Vector3::up());
        m.colors.push_back(c);
        return static_cast<uint32_t>(m.positions.size() - 1);
    };
    // Wound to face up, as the window shows only faces turned to the camera.
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The left and right halves list their corners in the same order but mirrored, so one of
        // them would come out wound the wrong way. All corners lie at y = 0, so the sign of n.y
        // alone tells which, and swapping two corners turns the triangle over.
        const Vector3 n = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (n.y > 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    // Measures are shares of the length. For 9 yards the tail starts at 0.72, is fully opaque from
    // 3.6 and meets the head at 6.48; the shaft reaches 0.36 to either side and the head 0.99.
    const float tail = length * 0.08f, solid = length * 0.4f, neck = length * 0.72f;
    const float shaft = length * 0.04f, head = length * 0.11f;
    // The half of the arrow on one side (-1 left, 1 right), `grow` wider all round.
    auto half = [&](float side, float grow, Color c) {
        // The same colour with no alpha: between the tail corners and the `solid` ones the blend
        // fades only the opacity, not the hue.
        const Color clear{c.r, c.g, c.b, 0};
        const float x0 = 0, xs = side * (shaft + grow), xh = side * (head + grow * 1.6f);
        const uint32_t t0 = vertex(x0, tail - grow, clear), t1 = vertex(xs, tail - grow, clear);
        const uint32_t s0 = vertex(x0, solid, c), s1 = vertex(xs, solid, c);
        const uint32_t n0 = vertex(x0, neck, c), n1 = vertex(xs, neck, c), h = vertex(xh, neck, c);
        const uint32_t tip = vertex(x0, length + grow * 2.2f, c);
        quad(t0, t1, s1, s0);
        quad(s0, s1, n1, n0);
        triangle(n0, h, tip);
    };
    const float edge = length * 0.012f;
    // The rim comes first and the fill after it: they lie in one plane, and the narrower fill has
    // to cover the middle of the rim.
    half(-1, edge, rim);
    half(1, edge, rim);
    half(-1, 0, light);
    half(1, 0, gold);
    return m;
}

void DressBalloon(GameObject& g, float radius) {
    Mesh m;
    Mesh envelope = Mesh::Sphere(radius, 12, 16);
    // Red and white gores.
    for (size_t i = 0; i < envelope.colors.size(); ++i)
        envelope.colors[i] = (i / 2) % 2 ? Color{0.9f, 0.28f, 0.3f} : Color::white();
    m.Append(envelope, {0, 0, 0});
    // Hangs below the envelope. For a radius of 2 the basket's top is at -2.55 and the ropes start
    // at -2.6, just inside it, so no gap shows.
    m.Append(Mesh::Box({radius * 0.5f, radius * 0.35f, radius * 0.5f}, Color{0.6f, 0.42f, 0.25f}),
             {0, -radius * 1.45f, 0});
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
            m.Append(Stick({x * radius * 0.22f, -radius * 1.3f, z * radius * 0.22f},
                           {x * radius * 0.5f, -radius * 0.8f, z * radius * 0.5f}, radius * 0.02f,
                           kInk, 4));
    Material balloon("balloon");
    Give(g, std::move(m), balloon, true);
}

void DressGoalArea(GameObject& g, const Engine::BoxCollider& box) {
    Vector3 s = box.size(), c = box.center();
    float bottom = c.y - s.y * 0.5f;
    // The plate floats between 0.02 and 0.08 above the collider's floor, which keeps it from
    // flickering against the ground.
    Mesh zone = BoxAt({s.x, 0.06f, s.z}, {c.x, bottom + 0.05f, c.z});
    Material gold("goalArea");
    gold.color = Color{1.f, 0.79f, 0.2f, 0.55f};
    gold.transparent = true;
    gold.unlit = true;
    Give(g, std::move(zone), gold);
    GameObject* flag = g.world().CreateGameObject("GoalFlag", &g);
    Mesh f = Stick({c.x, bottom, c.z}, {c.x, bottom + 6, c.z}, 0.06f, Color::white());
    // The cloth is 1.8 long and shifted by half of that, so it flies from the pole to one side
    // instead of being centred on it.
    f.Append(Mesh::Box({0.05f, 1.2f, 1.8f}, Color{0.9f, 0.28f, 0.3f}), {c.x, bottom + 5.3f, c.z + 0.9f});
    Give(*flag, std::move(f), Material("goalFlag"), true);
}

// Clips of the golfer: the arms and club swing about the line from golfer
// to ball (local x), the body turns a little with them.
std::shared_ptr<Engine::AnimatorController> GolferController() {
    using Engine::AnimationClip;
    using Engine::AnimatorCondition;
    // The tracks find their targets by the names "Arms" and "Body", which MakeGolfer gives;
    // renaming either there would leave the clips without a target.
    auto clip = [](const char* name, float length, bool loop,
                   std::vector<Engine::PropertyTrack> tracks) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = loop;
        c->tracks = std::move(tracks);
        return c;
    };
    // Keys are pairs of time and value. The looping clips end on the value they start with, here
    // 8, 12 and back to 8 degrees, so that the loop does not jump.
    auto idle = clip("Idle", 3, true,
                     {{"Arms", "localEulerAngles.x", {{0, 8}, {1.5f, 12}, {3, 8}}},
                      {"Arms", "localEulerAngles.z", {{0, 35}, {3, 35}}},
                      {"Body", "localEulerAngles.y", {{0, 0}, {3, 0}}}});
    auto address = clip("Address", 2, true,
                        {{"Arms", "localEulerAngles.x", {{0, 0}, {1, 1.5f}, {2, 0}}},
                         {"Arms", "localEulerAngles.z", {{0, 0}, {2, 0}}},
                         {"Body", "localEulerAngles.y", {{0, 0}, {2, 0}}}});
    // The arms go back to -125 degrees by 0.45 s, come down through 0, where the club meets the
    // ball, at 0.72 s, and end at 135. The body leads the same way and finishes turned to -45.
    auto swing = clip("Swing", 1.2f, false,
                      {{"Arms", "localEulerAngles.x",
                        {{0, 0}, {0.45f, -125}, {0.6f, -120}, {0.72f, 0}, {0.85f, 110}, {1.2f, 135}}},
                       {"Arms", "localEulerAngles.z", {{0, 0}, {1.2f, 0}}},
                       {"Body", "localEulerAngles.y",
                        {{0, 0}, {0.45f, 25}, {0.72f, 0}, {1.0f, -40}, {1.2f, -45}}}});
    auto c = std::make_shared<Engine::AnimatorController>();
    // FollowBalls sets these two by name, so the spellings have to agree with it.
    c->parameters = {{"isAddress", Engine::AnimatorParameter::Type::Bool, 0},
                     {"Swing", Engine::AnimatorParameter::Type::Trigger, 0}};
    Engine::AnimatorLayer layer;
    layer.defaultState = "Idle";
    layer.states = {
        {"Idle", idle, 1, {{"Address", {{"isAddress", AnimatorCondition::Mode::If}}}}},
        {"Address", address, 1, {{"Idle", {{"isAddress", AnimatorCondition::Mode::IfNot}}}}},
        // The finish is held until the next ball is on the tee.
        {"Swing", swing, 1, {{"Address", {{"isAddress", AnimatorCondition::Mode::If}}, true, 1}}},
    };
    // The trigger starts the swing from whatever state is playing, so a shot is not held up by an
    // unfinished change between Idle and Address.
    layer.anyStateTransitions = {{"Swing", {{"Swing", AnimatorCondition::Mode::If}}}};
    c->layers.push_back(layer);
    return c;
}

}  // namespace

// Builds the figure as a chain: legs on the root, Body under it, Arms with the club under Body.
// Turning the body therefore carries the arms along. It hangs under the respawn point and so
// follows its place and direction.
GameObject* GolfLook::MakeGolfer(Engine::World& world, GameObject* respawn) {
    // Figure space: x towards the ball, y up, z down the course.
    GameObject* golfer = world.CreateGameObject("GolferFigure", respawn);
    golfer->transform().SetLocalPosition({-0.95f, 0, -0.1f});
    const Color skin{0.96f, 0.8f, 0.66f}, shirt{0.9f, 0.28f, 0.3f}, trousers{0.12f, 0.23f, 0.37f};
    Mesh legs;
    for (float z : {-0.13f, 0.13f}) {
        legs.Append(Mesh::Box({0.17f, 0.88f, 0.17f}, trousers), {0.04f, 0.44f, z});
        legs.Append(Mesh::Box({0.28f, 0.09f, 0.14f}, Color{0.95f, 0.95f, 0.95f}), {0.08f, 0.045f, z});
    }
    Give(*golfer, std::move(legs), Material("golfer"), true);
    GameObject* body = world.CreateGameObject("Body", golfer);
    body->transform().SetLocalPosition({0, 0.9f, 0});
    Mesh torso;
    torso.Append(Mesh::Box({0.3f, 0.62f, 0.44f}, shirt), {0.06f, 0.32f, 0});
    torso.Append(Mesh::Sphere(0.14f, 6, 10, skin), {0.1f, 0.83f, 0});
    torso.Append(Mesh::Cylinder(0.15f, 0.13f, 0.08f, 10, Color::white()), {0.1f, 0.9f, 0});
    torso.Append(Mesh::Box({0.16f, 0.025f, 0.2f}, Color::white()), {0.2f, 0.91f, 0});
    Give(*body, std::move(torso), Material("golfer"), true);
    // Arms and club hang from the shoulders, the club head resting by the ball.
    GameObject* arms = world.CreateGameObject("Arms", body);
    arms->transform().SetLocalPosition({0.08f, 0.58f, 0});
    Mesh a;
    const Vector3 hands{0.42f, -0.62f, 0.05f};
    for (float z : {-0.2f, 0.2f}) a.Append(Stick({0, 0, z}, hands, 0.055f, shirt));
    a.Append(Mesh::Sphere(0.06f, 4, 8, Color::white()), hands);
    // Chosen so that the club meets the ball. Adding the offsets of figure, body and arms gives x
    // = -0.95 + 0.08 + 0.9 = 0.03, y = 0.9 + 0.58 - 1.43 = 0.05 and z = -0.1 + 0.1 = 0, right at
    // the respawn point. Moving any of these parts means changing this too.
    const Vector3 head{0.9f, -1.43f, 0.1f};
    a.Append(Stick(hands, head, 0.015f, Color{0.75f, 0.77f, 0.8f}));
    a.Append(Mesh::Box({0.12f, 0.07f, 0.2f}, kInk), head + Vector3{0.02f, 0.02f, 0.04f});
    Give(*arms, std::move(a), Material("golfer"), true);
    auto* animator = golfer->AddComponent<Engine::Animator>();
    animator->controller = GolferController();
    return golfer;
}

void GolfLook::Start() {
    DressCourse();
}

void GolfLook::DressCourse() {
    Engine::World& w = world();
    std::vector<GameObject*> objects;
    // The objects are listed first and dressed afterwards, because dressing creates new objects,
    // which must not join the walk while it runs.
    w.VisitObjects([&](GameObject& g) {
        objects.push_back(&g);
        return true;
    }, true);
    for (GameObject* g : objects) {
        // An object that already has a mesh renderer keeps its own look.
        if (g->GetComponent<MeshRenderer>()) continue;
        // The special boxes are tested before the general case, since they are dressed even when
        // they are triggers. Of the remaining triggers only water is drawn; the others mark areas
        // and stay unseen.
        if (auto* box = g->GetComponent<Engine::BoxCollider>()) {
            if (g->CompareTag("OBArea")) {
                DressOutOfBounds(*g, *box);
            } else if (g->GetComponent<Raft>()) {
                DressRaft(*g, *box);
            } else if (g->CompareTag("GoalArea")) {
                DressGoalArea(*g, *box);
            } else if (!box->isTrigger() || g->layer == FieldDefine::WATER) {
                Give(*g, BoxAt(box->size(), box->center()), SurfaceOf(g->layer));
                // Water flows down its length.
                if (g->layer == FieldDefine::WATER) {
                    auto* flow = g->AddComponent<TextureMover>();
                    flow->movementDirection = TextureMover::MovementDirection::AwayFromCenter;
                    flow->movementSpeed = 0.8f;
                }
            }
        } else if (g->CompareTag("Balloon")) {
            auto* sphere = g->GetComponent<Engine::SphereCollider>();
            // A balloon without a sphere collider is drawn with a radius of 2.
            DressBalloon(*g, sphere ? sphere->radius() : 2.f);
        } else if (g->CompareTag("GolfTeePosition")) {
            DressTeePeg(*g);
        } else if (g->CompareTag("Respawn")) {
            // Each respawn point gets its own figure and arrow, so the lists can hold several, one
            // pair per tee set.
            if (auto* a = MakeGolfer(w, g)->GetComponent<Engine::Animator>()) golfers_.push_back(a);
            GameObject* arrow = w.CreateGameObject("AimArrow", g);
            // Lifted slightly so that the flat arrow does not flicker against the grass.
            arrow->transform().SetLocalPosition({0, 0.03f, 0});
            Material aim("aim");
            aim.transparent = true;
            Give(*arrow, AimArrow(kAimLength), aim);
            arrows_.push_back(arrow);
            // The sun stands over the golfer's left shoulder, a little behind.
            if (g->activeInHierarchy())
                Engine::RenderSettings::Of(w).sunDirection =
                    g->transform().rotation() * Vector3{-0.45f, 0.8f, -0.35f};
        } else if (g->parent() && g->parent()->CompareTag("FieldGuide") && IsNumber(g->name)) {
            DressMarker(*g);
        }
    }
    // One ring serves all balls. It stays hidden until the first landing, and its dot is a child,
    // so it moves and shows with it.
    GameObject* ring = w.CreateGameObject("LandingRing");
    Material m("landing");
    m.color = landingColor;
    m.unlit = true;
    m.transparent = true;
    Give(*ring, Mesh::Ring(0.9f, 1.25f, 32), m);
    Give(*w.CreateGameObject("Dot", ring), Mesh::Ring(0, 0.3f, 16), m);
    ring->SetActive(false);
    landing_ = ring;
}

void GolfLook::DressBall(Vantor::GolfBall& ball) {
    // The mesh on a child: scaling it for the eye leaves the ball's collider alone.
    GameObject* look = world().CreateGameObject("BallMesh", &ball.gameObject());
    Material white("ball");
    white.color = Color::white();
    Give(*look, Mesh::Sphere(Vantor::GolfBallTemplate::Radius, 8, 12), white, true);
    // Not a child of the ball: the shadow stays on the ground while the ball flies. FollowBalls
    // therefore has to move, hide and destroy it.
    GameObject* shadow = world().CreateGameObject("BallShadow");
    Material dark("ballShadow");
    dark.color = Color{0, 0, 0, 0.4f};
    dark.unlit = true;
    dark.transparent = true;
    Give(*shadow, Mesh::Ring(0, Vantor::GolfBallTemplate::Radius * 1.3f, 16), dark);
    // Recording the present state means that a ball first seen in flight does not set off a swing.
    balls_.push_back({&ball, look, shadow, static_cast<int>(ball.State())});
}

// Dresses new balls, then goes through the known ones once to update ring, size and shadow. What
// the balls ask of the golfers is collected on the way and passed on after the loop.
void GolfLook::FollowBalls() {
    Engine::World& w = world();
    for (Vantor::GolfBall* b : w.FindObjectsOfType<Vantor::GolfBall>()) {
        bool known = std::any_of(balls_.begin(), balls_.end(),
                                 [&](const Dressed& d) { return d.ball.Get() == b; });
        if (!known) DressBall(*b);
    }
    Engine::Camera* camera = nullptr;
    for (GameObject* c : w.FindGameObjectsWithTag("MainCamera"))
        if ((camera = c->GetComponent<Engine::Camera>())) break;
    const float screenHeight = static_cast<float>(std::max(Engine::Screen::Of(w).height, 1));
    bool ready = false, swing = false;
    for (auto it = balls_.begin(); it != balls_.end();) {
        Vantor::GolfBall* ball = it->ball.Get();
        if (!ball) {
            // The ball is gone, and its mesh with it as a child; the shadow stands alone and has
            // to be removed here. The erase returns the next entry, so the loop must not advance
            // as well.
            if (GameObject* s = it->shadow.Get()) w.Destroy(s);
            it = balls_.erase(it);
            continue;
        }
        const Vector3 p = ball->transform().position();
        const int state = static_cast<int>(ball->State());
        const bool active = ball->gameObject().activeInHierarchy();
        ready |= active && ball->State() == Vantor::EBallState::Ready;
        // Only the step from Ready to Flying counts, so one shot gives one swing, however many
        // frames the flight lasts.
        if (state == static_cast<int>(Vantor::EBallState::Flying) &&
            it->lastState == static_cast<int>(Vantor::EBallState::Ready))
            swing = true;
        bool landed = state == static_cast<int>(Vantor::EBallState::Land) ||
                      state == static_cast<int>(Vantor::EBallState::Stop);
        // Stop counts as well as Land, as a ball can pass through Land between two frames.
        if (landed && it->lastState == static_cast<int>(Vantor::EBallState::Flying)) {
            if (GameObject* ring = landing_.Get()) {
                ring->transform().SetPosition({p.x, 0.03f, p.z});
                ring->SetActive(true);
            }
        }
        it->lastState = state;
        // A ball far away stays a few pixels wide, as a player's eye finds it.
        float scale = 1;
        if (camera) {
            float distance = Vector3::Distance(p, camera->transform().position());
            float tanHalf = std::tan(camera->fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
            // Projected width of the ball in pixels. With a 60 degree view and 1920 pixels of
            // height, a spot 100 yards off shows 115.5 yards top to bottom, about 16.6 pixels per
            // yard. The minimum is 11.5 pixels, so the ball is drawn as if 0.69 yards wide. The
            // small term avoids a division by zero when the camera sits on the ball.
            float pixels = Vantor::GolfBallTemplate::Radius * 2 * screenHeight /
                           (2 * distance * tanHalf + 1e-6f);
            const float minPixels = screenHeight * 0.006f;
            if (pixels < minPixels) scale = minPixels / std::max(pixels, 1e-6f);
        }
        if (GameObject* look = it->look.Get()) {
            look->transform().SetLocalScale({scale, scale, scale});
            // A ball grown for the eye casts no grown shadow and stays white.
            if (auto* r = look->GetComponent<MeshRenderer>()) {
                r->castShadows = scale < 1.5f;
                r->material.unlit = scale >= 1.5f;
            }
        }
        if (GameObject* s = it->shadow.Get()) {
            // Hidden by hand along with an inactive ball, as it is no child of it.
            s->SetActive(active);
            float height = std::max(p.y, 0.f);
            // The shadow widens with height: at 50 yards up it is twice as wide. A ball below zero
            // counts as being on the ground.
            float spread = scale * (1 + height * 0.02f);
            s->transform().SetPosition({p.x, 0.02f, p.z});
            s->transform().SetLocalScale({spread, 1, spread});
        }
        ++it;
    }
    for (auto& ref : golfers_) {
        Engine::Animator* a = ref.Get();
        if (!a) continue;
        // All figures get the same signals, whichever ball raised them.
        a->SetBool("isAddress", ready);
        if (swing) a->SetTrigger("Swing");
    }
}

// Runs after the frame's updates, so that shadows, sizes and arrows match where the ball and
// camera have ended up.
void GolfLook::LateUpdate() {
    FollowBalls();
    AimAlongTheView();
}

// The arrows take the camera's direction with its tilt removed. They are turned in world space, so
// the tee's own rotation does not add to it.
void GolfLook::AimAlongTheView() {
    Engine::Camera* camera = nullptr;
    for (GameObject* c : world().FindGameObjectsWithTag("MainCamera"))
        if ((camera = c->GetComponent<Engine::Camera>())) break;
    if (!camera) return;
    Vector3 ahead = camera->transform().forward();
    ahead.y = 0;
    if (ahead.SqrMagnitude() < 1e-6f) return;  // looking straight down: as it was
    for (const auto& ref : arrows_)
        if (GameObject* arrow = ref.Get())
            arrow->transform().SetRotation(Quaternion::LookRotation(ahead.Normalized()));
}
