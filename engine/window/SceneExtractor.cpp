/*
 * Projects colliders, lines, markers and tagged figures to screen shapes and sorts them so that
 * later ones paint over earlier ones. Extract makes one Builder per call, lets it add the
 * background, then walks the world and hands each object's parts to the Builder method that fits.
 * Those methods skip what cannot be seen and store a shape with its sort keys through Add; marker
 * labels wait in a list of their own. Finish must come last: it settles which labels fit, sorts
 * the lot and appends it to the caller's list. Screen y grows upward throughout.
 */
#include "engine/window/SceneExtractor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/window/ViewProjection.h"

namespace Engine {

namespace {

// Drawing passes, in order. Ground pieces are ordered by height so that a
// bunker laid into the rough is drawn over it; everything standing above
// the ground goes far to near.
enum Pass { kBackground, kGroundSides, kGroundTops, kOnGround, kObjects };

// A shape with its sort keys. The pass is compared first, height and priority count in the two
// ground passes, and sequence, the order of adding, settles the background.
struct Entry {
    int pass;
    float height;  // ground passes: the top of the piece
    int priority;  // ground passes: water over land at the same height
    float depth;
    size_t sequence;
    DrawItem item;
};

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The largest axis by size, sign dropped, so a mirrored or unevenly scaled sphere still gets a
// positive radius that covers its widest axis.
float MaxScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Clips a screen polygon to where `f` (linear in the point) is <= 0.
std::vector<Vector2> ClipLinear(const std::vector<Vector2>& poly, float a, float b, float c) {
    auto f = [&](Vector2 p) { return a * p.x + b * p.y + c; };
    std::vector<Vector2> out;
    // Walks the edges, the last one joining back to the first point. Points on the kept side stay,
    // and an edge that changes side adds its crossing; an outline wholly outside comes back empty.
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        float fp = f(p), fq = f(q);
        if (fp <= 0) out.push_back(p);
        // The signs differ here, so the divisor cannot be zero. With fp = -1 and fq = 3 the
        // crossing lies at -1 / -4 = 0.25 of the way from p to q.
        if ((fp <= 0) != (fq <= 0)) out.push_back(p + (q - p) * (fp / (fp - fq)));
    }
    return out;
}

// Markers are named by their value; other children of the group are helpers.
bool IsNumber(const std::string& s) {
    // strtod reads nothing from an empty string and stops at its end, which the test below would
    // take for a number.
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // The whole name must be used up: "150" passes, "150m" does not. Whatever else strtod reads,
    // such as "-5" or "1e3", passes too.
    return end && *end == '\0';
}

// Gathers one frame's shapes. It keeps references to the style and the view, so both must outlive
// it.
class Builder {
public:
    Builder(const SceneStyle& style, const ViewProjection& view) : style_(style), view_(view) {}

    void Add(int pass, float height, int priority, float depth, DrawItem item) {
        entries_.push_back({pass, height, priority, depth, entries_.size(), std::move(item)});
    }

    // The sky must be added before the far ground: both are in the background pass, which is drawn
    // in the order of adding, and the sky covers the whole screen.
    void Background() {
        float w = view_.width(), h = view_.height();
        DrawItem sky;
        sky.what = "sky";
        sky.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        // One colour per corner, in the order of the points: the two at y = 0 get the horizon
        // colour, the two at y = h the top one.
        sky.colors = {style_.skyHorizon, style_.skyHorizon, style_.skyTop, style_.skyTop};
        sky.color = style_.skyTop;
        Add(kBackground, 0, 0, 0, sky);

        // Below the horizon at infinity: where the view direction points down.
        Vector3 up = Quaternion::Inverse(view_.rotation()) * Vector3::up();
        float tanHalf = view_.tanHalf();
        float aspect = w / h;
        // d(s) = ((2x/w - 1) tanHalf aspect, (2y/h - 1) tanHalf, 1); keep d.up < 0.
        float a = up.x * 2.f / w * tanHalf * aspect;
        // Multiplying out d.up gives a*x + b*y + c over screen points. For a level camera up is
        // (0, 1, 0), so a = 0, b = 2 * tanHalf / h and c = -tanHalf: zero at y = h / 2, and the
        // ground fills the lower half.
        float b = up.y * 2.f / h * tanHalf;
        float c = -up.x * tanHalf * aspect - up.y * tanHalf + up.z;
        std::vector<Vector2> ground = ClipLinear(sky.points, a, b, c);
        // Fewer than three points enclose no area: the camera sees nothing below the horizon.
        if (ground.size() >= 3) {
            DrawItem far;
            far.what = "farGround";
            far.points = std::move(ground);
            far.color = style_.farGround;
            Add(kBackground, 0, 0, 0, far);
        }
    }

    void Box(const GameObject& g, const BoxCollider& box) {
        bool trigger = box.isTrigger();
        auto outline = style_.outlineTags.find(g.tag);
        auto coloured = style_.layerColors.find(g.layer);
        // An outline tag wins over a layer colour, but just for triggers; a solid box with such a
        // tag is still drawn as a solid.
        if (trigger && outline != style_.outlineTags.end()) {
            Outline(g, box, outline->second);
            return;
        }
        // A trigger shows as a body when its layer has a colour of its own (water, say); others
        // stay invisible. Solid boxes fall back to the default colour instead.
        if (trigger && coloured == style_.layerColors.end()) return;
        Color color = coloured != style_.layerColors.end() ? coloured->second : style_.defaultSolid;
        auto named = style_.layerNames.find(g.layer);
        std::string what = named != style_.layerNames.end() ? named->second : "ground";

        const Transform& t = g.transform();
        Vector3 half = Vector3::Scale(box.size(), {0.5f, 0.5f, 0.5f});
        Vector3 c = box.center();
        std::array<Vector3, 8> corner;
        // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
        // 101) is +x, -y, +z. The face table below relies on this numbering.
        for (int i = 0; i < 8; ++i)
            corner[i] =
                t.TransformPoint(c + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                             i & 4 ? half.z : -half.z});
        // The highest corner in the world, shared by all faces of the box, so a piece is ordered
        // by its top even when it is tilted.
        float top = -1e30f;
        for (const auto& p : corner) top = std::max(top, p.y);
        // Faces as corner indices, wound consistently, with their local normal.
        static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        // Row f here belongs to row f of the faces; the two tables must change together.
        static const Vector3 normals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                           {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        for (int f = 0; f < 6; ++f) {
            Vector3 n = t.TransformDirection(normals[f]);
            Vector3 mid;
            for (int k = 0; k < 4; ++k) mid += corner[faces[f][k]];
            mid = mid * 0.25f;
            // The sign is the same for any point of the face, so its middle will do. With the eye
            // at y = 10 over a top at y = 2 the product is 8 and the face stays; a face seen
            // edge-on gives 0 and is dropped.
            if (Vector3::Dot(n, view_.position() - mid) <= 0) continue;  // facing away
            std::vector<Vector3> quad;
            for (int k = 0; k < 4; ++k) quad.push_back(corner[faces[f][k]]);
            std::vector<Vector2> screen = view_.ProjectPolygon(quad);
            if (screen.empty()) continue;
            // 0.7 is close to the cosine of 45 degrees: a face leaning less than about that from
            // level counts as a top, so gentle slopes keep the full colour.
            bool isTop = n.y > 0.7f;
            DrawItem item;
            item.what = what;
            item.layer = g.layer;
            item.points = std::move(screen);
            // Fixed shading instead of a light: sides at 72 % of the colour, undersides at 45 %.
            item.color = isTop ? color : Shade(color, n.y < -0.7f ? 0.45f : 0.72f);
            item.depth = view_.ToView(mid).z;
            // Sides and tops go to different passes, so the side of a high box never covers the
            // top of a low one. At equal height a trigger's priority of 1 puts it over the land.
            Add(isTop ? kGroundTops : kGroundSides, top, trigger ? 1 : 0, item.depth,
                std::move(item));
        }
    }

    // The footprint of an area on the ground: a faint fill and its border.
    void Outline(const GameObject& g, const BoxCollider& box, Color color) {
        const Transform& t = g.transform();
        Vector3 half = Vector3::Scale(box.size(), {0.5f, 0.5f, 0.5f});
        Vector3 c = box.center();
        float y = style_.groundHeight + 0.05f;
        std::array<Vector3, 4> foot;
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            foot[i] = t.TransformPoint(c + Vector3{sx[i] * half.x, -half.y, sz[i] * half.z});
            // The corners are turned and scaled with the object but then laid on one level, so a
            // tilted or raised box still leaves a flat footprint.
            foot[i].y = y;
        }
        DrawItem fill;
        fill.what = style_.outlineWhat;
        fill.layer = g.layer;
        fill.points = view_.ProjectPolygon({foot.begin(), foot.end()});
        fill.color = {color.r, color.g, color.b, color.a * 0.18f};
        // The made-up depth sorts as farthest of what lies on the ground, so fills come before
        // borders (1e29), and both before shadows and arrows, which use their real depth.
        if (!fill.points.empty()) Add(kOnGround, 0, 0, 1e30f, fill);
        float w = style_.outlineWidth * 0.5f;
        for (int i = 0; i < 4; ++i) {
            Vector3 a = foot[i], b = foot[(i + 1) % 4];
            Vector3 along = (b - a).Normalized();
            // A level vector at right angles to the edge, half the border's width long: along (1,
            // 0, 0) gives (0, 0, w). The strip reaches that far to either side of the edge.
            Vector3 across = Vector3{-along.z, 0, along.x} * w;
            DrawItem edge;
            edge.what = style_.outlineWhat;
            edge.layer = g.layer;
            edge.points = view_.ProjectPolygon({a - across, b - across, b + across, a + across});
            edge.color = color;
            if (edge.points.empty()) continue;
            edge.depth = view_.ToView((a + b) * 0.5f).z;
            Add(kOnGround, 0, 0, 1e29f, std::move(edge));
        }
    }

    void Sphere(const GameObject& g, const SphereCollider& sphere) {
        if (sphere.isTrigger()) return;
        const Transform& t = g.transform();
        Vector3 center = t.TransformPoint(sphere.center());
        float radius = sphere.radius() * MaxScale(t);
        Vector3 v = view_.ToView(center);
        // Judged by the centre alone: a ball whose centre is nearer than the near plane goes
        // entirely, and its shadow with it.
        if (v.z < view_.nearPlane() || v.z > view_.farPlane()) return;
        float ppu = view_.PixelsPerUnit(v.z);
        DrawItem ball;
        ball.kind = DrawItem::Kind::Circle;
        ball.what = "ball";
        ball.layer = g.layer;
        ball.center = view_.ToScreen(v);
        // Far away the ball would shrink below a pixel; the style's smallest radius keeps it
        // visible.
        ball.radius = std::max(radius * ppu, style_.minSphereRadius);
        ball.color = style_.sphereColor;
        ball.depth = v.z;
        Add(kObjects, 0, 0, v.z, ball);

        // A ball wholly under the ground casts no shadow, though the ball itself has already been
        // added.
        if (center.y + radius < style_.groundHeight) return;
        // The smallest radius is in pixels, so it is turned back into world units to match the
        // ball: 3 pixels at 10 pixels per unit make 0.3 units.
        float r = std::max(radius, style_.minSphereRadius / ppu);
        std::vector<Vector3> ring;
        for (int k = 0; k < 16; ++k) {
            float a = k * (2 * Mathf::PI / 16);
            ring.push_back({center.x + std::cos(a) * r, style_.groundHeight + 0.02f,
                            center.z + std::sin(a) * r});
        }
        DrawItem shadow;
        shadow.what = "shadow";
        shadow.points = view_.ProjectPolygon(ring);
        shadow.color = style_.shadowColor;
        if (!shadow.points.empty()) Add(kOnGround, 0, 0, v.z, std::move(shadow));
    }

    void Line(const GameObject& g, const LineRenderer& line, const std::string& what) {
        const auto& p = line.positions();
        if (p.size() < 2) return;
        // Each segment is an item of its own, so that it gets its own depth in the sorting and its
        // own width for its distance.
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            Vector2 a, b;
            if (!view_.ProjectSegment(p[i], p[i + 1], a, b)) continue;
            // Fractions by index, not by length: with 5 points, segment 1 runs from 0.25 to 0.5.
            // The size check above keeps the divisor at 1 or more.
            float ta = static_cast<float>(i) / (p.size() - 1);
            float tb = static_cast<float>(i + 1) / (p.size() - 1);
            // The middle of a segment that is partly in view can lie behind the camera; the clamp
            // keeps the depth usable for the pixel scale below.
            float depth = std::max(view_.ToView((p[i] + p[i + 1]) * 0.5f).z, view_.nearPlane());
            if (depth > view_.farPlane()) continue;
            float world = Mathf::LerpUnclamped(line.startWidth, line.endWidth, (ta + tb) * 0.5f);
            DrawItem seg;
            seg.kind = DrawItem::Kind::Polyline;
            seg.what = what;
            seg.layer = g.layer;
            seg.points = {a, b};
            seg.colors = {Color::Lerp(line.startColor, line.endColor, ta),
                          Color::Lerp(line.startColor, line.endColor, tb)};
            seg.color = seg.colors[0];
            seg.width = std::max(world * view_.PixelsPerUnit(depth), style_.minLineWidth);
            seg.depth = depth;
            Add(kObjects, 0, 0, depth, std::move(seg));
        }
    }

    // A post standing on the ground, `width` world units thick.
    void Post(const std::string& what, Vector3 base, float height, float width, Color color,
              int layer) {
        Vector2 a, b;
        if (!view_.ProjectSegment(base, base + Vector3::up() * height, a, b)) return;
        // The foot decides both thickness and sorting for the whole post. It is clamped because it
        // may be behind the near plane while the upper part is in view.
        float depth = std::max(view_.ToView(base).z, view_.nearPlane());
        if (depth > view_.farPlane()) return;
        DrawItem post;
        post.kind = DrawItem::Kind::Polyline;
        post.what = what;
        post.layer = layer;
        post.points = {a, b};
        post.color = color;
        post.width = std::max(width * view_.PixelsPerUnit(depth), style_.minLineWidth);
        post.depth = depth;
        Add(kObjects, 0, 0, depth, std::move(post));
    }

    void Knob(const std::string& what, Vector3 at, float radius, Color color, int layer) {
        Vector3 v = view_.ToView(at);
        // Unlike a post, a knob is a single point, so it is dropped rather than clamped when out
        // of range.
        if (v.z < view_.nearPlane() || v.z > view_.farPlane()) return;
        DrawItem knob;
        knob.kind = DrawItem::Kind::Circle;
        knob.what = what;
        knob.layer = layer;
        knob.center = view_.ToScreen(v);
        knob.radius = std::max(radius * view_.PixelsPerUnit(v.z), style_.minLineWidth);
        knob.color = color;
        knob.depth = v.z - 0.01f;  // over its own post
        Add(kObjects, 0, 0, knob.depth, std::move(knob));
    }

    void Marker(const GameObject& g) {
        Vector3 base = g.transform().position();
        // A marker placed below the ground is lifted onto it; one above keeps its height.
        base.y = std::max(base.y, style_.groundHeight);
        // Without solids the post is left out, but the label below is still made.
        if (style_.solids)
            Post(style_.markerWhat, base, style_.markerHeight, 0.15f, style_.markerColor, g.layer);
        Vector3 top = base + Vector3::up() * style_.markerHeight;
        Vector3 v = view_.ToView(top);
        if (v.z < view_.nearPlane() || v.z > view_.farPlane()) return;
        DrawItem label;
        label.kind = DrawItem::Kind::Text;
        label.what = style_.markerWhat;
        label.layer = g.layer;
        label.text = g.name;
        label.fontPath = style_.fontPath;
        // Far numbers would only crowd the vanishing point: posts alone there.
        float px = std::min(style_.markerTextHeight * view_.PixelsPerUnit(v.z),
                            view_.height() * style_.maxMarkerText);
        // The upper limit is a share of the screen's height, this lower one is in pixels. On a
        // screen 1000 high with a share of 0.05, near numbers stop growing at 50.
        if (px < style_.minMarkerText) return;
        label.fontSize = static_cast<int>(std::lround(px));
        Vector2 s = view_.ToScreen(v);
        // The position is the text's upper edge, as PlaceLabels reads it. At size 20 it lies 24
        // pixels above the post's top and the text box is 22 high, which leaves a gap of 2.
        label.position = {s.x, s.y + label.fontSize * 1.2f};
        label.align = 0.5f;
        label.color = style_.markerColor;
        label.depth = v.z - 0.01f;
        // Held back, since whether it shows depends on the other labels.
        labels_.push_back(std::move(label));
    }

    // Marker numbers that would overlap a nearer one are left out.
    void PlaceLabels() {
        // Nearest first, so that a nearer label claims its place before a farther one is tried.
        std::sort(labels_.begin(), labels_.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
        std::vector<std::array<float, 4>> placed;
        for (auto& label : labels_) {
            // An estimate, as no font is measured here: 0.6 of the size per byte of text. "150" at
            // size 20 takes 36 by 22 pixels.
            float w = label.fontSize * 0.6f * static_cast<float>(label.text.size());
            float h = label.fontSize * 1.1f;
            std::array<float, 4> box{label.position.x - w * 0.5f, label.position.y - h,
                                     label.position.x + w * 0.5f, label.position.y};
            // Two boxes overlap when they do so on both axes; boxes that merely touch may both
            // stay. Labels left out are not in the list, so they block nobody.
            bool overlaps = std::any_of(placed.begin(), placed.end(), [&](const auto& o) {
                return box[0] < o[2] && o[0] < box[2] && box[1] < o[3] && o[1] < box[3];
            });
            if (overlaps) continue;
            placed.push_back(box);
            Add(kObjects, 0, 0, label.depth, std::move(label));
        }
        labels_.clear();
    }

    void Figure(const GameObject& g, const SceneStyle::Figure& f) {
        const Transform& t = g.transform();
        // The offset is in the object's own space, but the parts are stacked along the world's up,
        // so a figure stands upright even if its object leans.
        Vector3 base = t.TransformPoint(f.offset);
        float h = f.size;
        switch (f.kind) {
            case SceneStyle::FigureKind::Person:
                // Shares of the full height: legs to 0.45, body from 0.43 to 0.79, head centred at
                // 0.89 with radius 0.1. Legs and body overlap a little so no gap shows between
                // them. At size 1.8 the head ends at about 1.78.
                Post(f.what, base, h * 0.45f, h * 0.12f, Shade(f.color, 0.6f), g.layer);
                Post(f.what, base + Vector3::up() * h * 0.43f, h * 0.36f, h * 0.2f, f.color,
                     g.layer);
                Knob(f.what, base + Vector3::up() * h * 0.89f, h * 0.1f,
                     Color{0.96f, 0.8f, 0.66f, 1}, g.layer);
                break;
            case SceneStyle::FigureKind::Peg:
                Post(f.what, base, h, h * 0.25f, f.color, g.layer);
                Knob(f.what, base + Vector3::up() * h, h * 0.22f, f.color, g.layer);
                break;
            case SceneStyle::FigureKind::Aim:
                Aim(g, base, f);
                break;
        }
    }

    // An arrow on the ground from the object along the way the camera looks.
    void Aim(const GameObject& g, Vector3 base, const SceneStyle::Figure& f) {
        Vector3 dir = view_.forward();
        dir.y = 0;
        // Looking straight down, the camera has no direction along the ground, so the object's own
        // forward is used; if that is vertical too, no arrow is drawn.
        if (dir.SqrMagnitude() < 1e-6f) dir = g.transform().forward();
        dir.y = 0;
        dir = dir.Normalized();
        if (dir.SqrMagnitude() < 1e-6f) return;
        // To the right of the arrow: dir (0, 0, 1) gives (1, 0, 0).
        Vector3 side{dir.z, 0, -dir.x};
        base.y = style_.groundHeight + 0.04f;
        float L = f.size;
        // The shaft runs from 8 % to 75 % of the length and the head from there to the tip. At
        // size 10 that is 0.8 to 7.5, with a shaft 0.7 wide and a head 2 wide.
        Vector3 s0 = base + dir * (L * 0.08f), s1 = base + dir * (L * 0.75f);
        Vector3 sw = side * (L * 0.035f), hw = side * (L * 0.1f);
        DrawItem shaft;
        shaft.what = f.what;
        shaft.layer = g.layer;
        shaft.color = f.color;
        shaft.points = view_.ProjectPolygon({s0 - sw, s1 - sw, s1 + sw, s0 + sw});
        // Copied for its name, layer and colour, before the shaft is moved away below; the points
        // are then replaced.
        DrawItem head = shaft;
        head.points = view_.ProjectPolygon({s1 - hw, base + dir * L, s1 + hw});
        float depth = view_.ToView(base).z;
        if (!shaft.points.empty()) Add(kOnGround, 0, 0, depth, std::move(shaft));
        if (!head.points.empty()) Add(kOnGround, 0, 0, depth, std::move(head));
    }

    void Finish(DrawList& out) {
        // Before the sort, because the labels that fit become entries too.
        PlaceLabels();
        // Stable, so equal keys keep the order of adding: the arrow's shaft and head share a depth
        // and stay in that order.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.pass != b.pass) return a.pass < b.pass;
            if (a.pass == kGroundSides || a.pass == kGroundTops) {
                if (a.height != b.height) return a.height < b.height;
                if (a.priority != b.priority) return a.priority < b.priority;
            }
            if (a.pass == kBackground) return a.sequence < b.sequence;
            // Far to near for everything the rules above leave undecided, ground pieces of the
            // same height and priority included.
            return a.depth > b.depth;
        });
        for (auto& e : entries_) out.items.push_back(std::move(e.item));
    }

private:
    const SceneStyle& style_;
    const ViewProjection& view_;
    std::vector<Entry> entries_;
    std::vector<DrawItem> labels_;
};

}  // namespace

Camera* SceneExtractor::MainCamera(World& world) {
    // Tagged objects are tried first, and one whose camera is switched off is passed over. The
    // second loop then takes any active camera, tagged or not.
    for (GameObject* g : world.FindGameObjectsWithTag("MainCamera"))
        if (auto* c = g->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void SceneExtractor::Extract(World& world, const Camera* camera, DrawList& out) const {
    // At least 1 each way, so an empty screen does not lead to a division by zero in the aspect
    // ratio.
    float w = static_cast<float>(std::max(out.width, 1));
    float h = static_cast<float>(std::max(out.height, 1));
    out.clearColor = style_.skyTop;
    if (!camera) {
        DrawItem sky;
        sky.what = "sky";
        sky.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        sky.color = style_.skyTop;
        out.items.push_back(std::move(sky));
        return;
    }
    ViewProjection view = ViewProjection::Of(*camera, w, h);
    Builder b(style_, view);
    if (style_.solids) b.Background();
    world.VisitObjects([&](GameObject& g) {
        for (const auto& c : g.components()) {
            // Leaves the component loop alone; the marker and figure checks below still run for
            // this object.
            if (!style_.solids) break;  // the 3D scene draws them
            if (!c->enabled()) continue;
            if (auto* box = dynamic_cast<const BoxCollider*>(c.get()))
                b.Box(g, *box);
            else if (auto* sphere = dynamic_cast<const SphereCollider*>(c.get()))
                b.Sphere(g, *sphere);
            else if (auto* line = dynamic_cast<const LineRenderer*>(c.get()))
                b.Line(g, *line, "trail");
        }
        // An empty group tag turns markers off. Otherwise the object must be a direct child of a
        // tagged group and have a number for a name.
        if (!style_.markerGroupTag.empty() && g.parent() &&
            g.parent()->CompareTag(style_.markerGroupTag) && IsNumber(g.name))
            b.Marker(g);
        // No early exit: an object gets each figure whose tag it carries. Without solids the aim
        // arrow is the one kind let through.
        for (const auto& f : style_.figures)
            if (g.CompareTag(f.tag) && (style_.solids || f.kind == SceneStyle::FigureKind::Aim))
                b.Figure(g, f);
        return true;
    });
    b.Finish(out);
}

}  // namespace Engine
