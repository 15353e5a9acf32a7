#include "engine/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/window/DoubleSize.h"
#include "engine/window/GlContext.h"

namespace Engine {

namespace {

// Texels across the shadow map of a scene drawn whole; one drawn at half
// size gets half as many (its pixels are twice as wide).
constexpr int kShadowSize = 1024;
constexpr int kCloudSize = 128;  // texels of the cloud tile
constexpr int kCloudPeriod = 8;  // noise cells across it

constexpr float kHaze = 6;  // the far ground's haze ends 1/kHaze below the horizon

// Bands of rows of the stretch, worked on at once (the rasteriser's threads
// are idle while it runs) and sent on one by one as they are done.
constexpr int kStretchBands = 8;

// Indices of the largest mesh drawn in pieces of the screen (see `draw`).
constexpr int kPiecedIndices = 64 * 3;

// Pixels of scene the software rasteriser shades in a frame's budget (a
// quarter of the 1080x1920 reference): a larger output gets its scene drawn
// at half size.
constexpr double kSoftwareScenePixels = 540.0 * 960.0;

// Smooth noise of three octaves that repeats every kCloudPeriod cells, made
// once: the sky reads it with one filtered fetch instead of working it out
// for every pixel.
std::vector<uint8_t> CloudTile() {
    auto hash = [](int x, int y, int period) {
        uint32_t h = static_cast<uint32_t>((x % period + period) % period) * 73856093u ^
                     static_cast<uint32_t>((y % period + period) % period) * 19349663u ^
                     static_cast<uint32_t>(period) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.f;
    };
    auto noise = [&](float x, float y, int period) {
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        float fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const float top = Mathf::LerpUnclamped(hash(ix, iy, period), hash(ix + 1, iy, period), fx);
        const float bottom =
            Mathf::LerpUnclamped(hash(ix, iy + 1, period), hash(ix + 1, iy + 1, period), fx);
        return Mathf::LerpUnclamped(top, bottom, fy);
    };
    std::vector<uint8_t> tile(kCloudSize * kCloudSize);
    for (int y = 0; y < kCloudSize; ++y)
        for (int x = 0; x < kCloudSize; ++x) {
            const float u = static_cast<float>(x) * kCloudPeriod / kCloudSize;
            const float v = static_cast<float>(y) * kCloudPeriod / kCloudSize;
            const float n = noise(u, v, kCloudPeriod) * 0.6f +
                            noise(u * 2 + 7, v * 2 + 7, kCloudPeriod * 2) * 0.3f +
                            noise(u * 5 + 3, v * 5 + 3, kCloudPeriod * 5) * 0.1f;
            tile[static_cast<size_t>(y * kCloudSize + x)] =
                static_cast<uint8_t>(std::lround(std::clamp(n, 0.f, 1.f) * 255));
        }
    return tile;
}

// Column-major 4x4 for GL.
struct Mat4 {
    std::array<float, 16> m{};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Mat4 Identity() {
        Mat4 r;
        for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
        return r;
    }
    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }
};

// Rows: the three axes of a frame, then translation into it (x right, y up, z forward).
Mat4 WorldToFrame(Vector3 origin, Vector3 right, Vector3 up, Vector3 forward) {
    Mat4 r = Mat4::Identity();
    const Vector3 axes[3] = {right, up, forward};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = axes[i].x;
        r.at(i, 1) = axes[i].y;
        r.at(i, 2) = axes[i].z;
        r.at(i, 3) = -Vector3::Dot(axes[i], origin);
    }
    return r;
}

// The object's pose (affine, parents' scales included).
Mat4 ModelOf(const Transform& t) {
    Vector3 o = t.TransformPoint({0, 0, 0});
    Vector3 cols[3] = {t.TransformPoint({1, 0, 0}) - o, t.TransformPoint({0, 1, 0}) - o,
                       t.TransformPoint({0, 0, 1}) - o};
    Mat4 r = Mat4::Identity();
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = o.x;
    r.at(1, 3) = o.y;
    r.at(2, 3) = o.z;
    return r;
}

// Whether a pose turns the object inside out (an odd number of negative scales).
bool Mirrors(const Mat4& m) {
    const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                      m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                      m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    return det < 0;
}

// An axis-aligned box in the world.
struct Box {
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    void Add(Vector3 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    bool Empty() const { return low.x > high.x; }
    Vector3 Corner(int i) const {
        return {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
    }
    bool Overlaps(const Box& b) const {
        return low.x <= b.high.x && b.low.x <= high.x && low.y <= b.high.y && b.low.y <= high.y &&
               low.z <= b.high.z && b.low.z <= high.z;
    }
    bool Inside(const Box& b) const {
        return b.low.x <= low.x && high.x <= b.high.x && b.low.y <= low.y && high.y <= b.high.y &&
               b.low.z <= low.z && high.z <= b.high.z;
    }
};

Vector3 Apply(const Mat4& m, Vector3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

// Whether a world box lies wholly outside the view: all its corners beyond
// one side of the clip volume.
bool OutOfView(const Mat4& viewProjection, const Box& box) {
    std::array<std::array<float, 4>, 8> clip{};
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = box.Corner(i);
        for (int row = 0; row < 4; ++row)
            clip[static_cast<size_t>(i)][static_cast<size_t>(row)] =
                viewProjection.at(row, 0) * p.x + viewProjection.at(row, 1) * p.y +
                viewProjection.at(row, 2) * p.z + viewProjection.at(row, 3);
    }
    // -w <= x, y, z <= w, each side in turn.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            bool outside = true;
            for (const auto& c : clip)
                outside = outside && sign * c[static_cast<size_t>(axis)] > c[3];
            if (outside) return true;
        }
    return false;
}

// A rectangle of pixels, x0 and y0 in, x1 and y1 past it.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The pixels a world box covers on a `width` x `height` screen, with a pixel
// to spare; the whole screen when part of it lies behind the eye.
PixelRect OnScreen(const Mat4& viewProjection, const Box& box, int width, int height) {
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = box.Corner(i);
        const Mat4& m = viewProjection;
        const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
        if (w <= 1e-4f) return {0, 0, width, height};
        const float x = (m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3)) / w;
        const float y = (m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3)) / w;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    auto pixel = [](float v, int size) {
        return std::clamp(static_cast<int>(std::floor((v * 0.5f + 0.5f) * size)), 0, size);
    };
    return {std::max(pixel(x0, width) - 1, 0), std::max(pixel(y0, height) - 1, 0),
            std::min(pixel(x1, width) + 2, width), std::min(pixel(y1, height) + 2, height)};
}

// The pixels of the part of a world box farther than `depth` along the view
// (`forward` from `eye`); empty when none is.
PixelRect BeyondOnScreen(const Mat4& viewProjection, Vector3 eye, Vector3 forward, const Box& box,
                         float depth, int width, int height) {
    auto along = [&](Vector3 p) { return Vector3::Dot(p - eye, forward) - depth; };
    Box beyond;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = box.Corner(i);
        const float dp = along(p);
        if (dp >= 0) beyond.Add(p);
        // Where the edges to the next corners cross the depth.
        for (int axis : {1, 2, 4}) {
            if (i & axis) continue;
            const Vector3 q = box.Corner(i | axis);
            const float dq = along(q);
            if ((dp < 0) != (dq < 0)) beyond.Add(p + (q - p) * (dp / (dp - dq)));
        }
    }
    if (beyond.Empty()) return {};
    return OnScreen(viewProjection, beyond, width, height);
}

// The screen cut into pieces by two rectangles, each piece saying whether
// it lies in the first (bit 0) and the second (bit 1): cells between their
// edges, joined along rows and then rows alike, so that the usual cases
// (neither, or one band) take few pieces.
struct Piece {
    PixelRect rect;
    int in = 0;
};
std::vector<Piece> Pieces(const PixelRect& a, const PixelRect& b, int width, int height) {
    std::vector<int> xs{0, width}, ys{0, height};
    for (const PixelRect* r : {&a, &b}) {
        if (r->Empty()) continue;
        xs.insert(xs.end(), {r->x0, r->x1});
        ys.insert(ys.end(), {r->y0, r->y1});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    auto inside = [](const PixelRect& r, int x, int y) {
        return !r.Empty() && r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
    };
    std::vector<Piece> pieces;
    size_t lastRow = 0;  // where the previous row's pieces start
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        std::vector<Piece> row;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int in = (inside(a, xs[i], ys[j]) ? 1 : 0) | (inside(b, xs[i], ys[j]) ? 2 : 0);
            if (!row.empty() && row.back().in == in)
                row.back().rect.x1 = xs[i + 1];
            else
                row.push_back({{xs[i], ys[j], xs[i + 1], ys[j + 1]}, in});
        }
        bool same = j > 0 && pieces.size() - lastRow == row.size();
        for (size_t k = 0; same && k < row.size(); ++k)
            same = pieces[lastRow + k].in == row[k].in &&
                   pieces[lastRow + k].rect.x0 == row[k].rect.x0 &&
                   pieces[lastRow + k].rect.x1 == row[k].rect.x1;
        if (same) {
            for (size_t k = 0; k < row.size(); ++k) pieces[lastRow + k].rect.y1 = ys[j + 1];
        } else {
            lastRow = pieces.size();
            pieces.insert(pieces.end(), row.begin(), row.end());
        }
    }
    return pieces;
}

// The lowest screen height (device coordinates, -1 bottom .. 1 top) at which
// a view ray along `forward` (screen edges `right` and `up` away) rises above
// `dip` of its length below the horizon; 1 when none does. Below the haze's
// edge the clear colour is the far ground, so the sky's shaders run only above.
float LowestAbove(Vector3 forward, Vector3 right, Vector3 up, float dip) {
    if (up.y <= 0) return -1;  // upside down: the whole screen
    auto above = [&](float x, float y) {
        const Vector3 d = forward + right * x + up * y;
        return d.y > -d.Magnitude() * dip;
    };
    float bottom = 1;
    // The edge is lowest at the screen's sides (and the middle when turned).
    for (float x : {-1.f, 0.f, 1.f}) {
        if (above(x, -1)) return -1;
        if (!above(x, 1)) continue;
        float lo = -1, hi = 1;
        for (int i = 0; i < 20; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (above(x, mid) ? hi : lo) = mid;
        }
        bottom = std::min(bottom, lo);
    }
    return bottom < 1 ? std::max(bottom - 0.01f, -1.f) : 1;
}

// Light, fog and pattern coordinates are worked out per vertex where they are
// linear (or near enough on these low-poly shapes): a software rasteriser
// pays for every pixel's arithmetic and every value carried to it. PATTERN
// and SHADOW are defined before these: each pattern, with and without the
// shadow map, is a program of its own, so a pixel runs only what it needs
// (the rasteriser would run every branch of a uniform switch). The fog is
// one branch on `fogged`, alike for every pixel of a draw: as fast a frame,
// and half as many programs for the driver to make code for before the
// first one.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat4 lightProjection;
uniform float patternScale;
uniform vec2 textureOffset;
uniform int unlit;
uniform float alpha;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec2 fog;  // start, 1 / length
// The vertex colour times its light (with the shadow map the sun's part
// apart), the opacity, and with the fog its depth (0 where it starts, 1
// where it ends).
out vec3 vTint;
#if SHADOW
out vec3 vSun;
out vec3 vLight;
#endif
#if PATTERN != 0
out vec2 vUv;
#endif
out vec2 vFog;
void main() {
    vec4 world = model * vec4(position, 1.0);
    mat3 basis = mat3(model);
    vec3 n = normalize(transpose(inverse(basis)) * normal);
    float facing = max(dot(n, sunDirection), 0.0);
    gl_Position = viewProjection * world;
    // Fog by the distance along the view (the clip position's w): linear
    // in the world, so carried exactly to each pixel, which eases it in.
    vFog = vec2((gl_Position.w - fog.x) * fog.y, color.a * alpha);
    vec3 sun = unlit == 0 ? sunColor * facing : vec3(0.0);
    vec3 light = unlit == 0 ? ambient : vec3(1.0);
#if SHADOW
    vSun = color.rgb * sun;
    // The sun's view is orthographic: no division, and the slope bias here.
    vLight = (lightProjection * world).xyz * 0.5 + 0.5;
    vLight.z -= 0.0015 + 0.002 * (1.0 - facing);
#else
    light += sun;
#endif
    vTint = color.rgb * light;
#if PATTERN != 0
    // The object's own axes, scaled: patterns keep their size on any box;
    // cells of patternScale, moved by the offset.
    vUv = vec2(position.x * length(basis[0]), position.z * length(basis[2])) / patternScale +
          textureOffset;
#endif
}
)";

const char* const kLitFragment = R"(
in vec3 vTint;
#if SHADOW
in vec3 vSun;
in vec3 vLight;
uniform sampler2DShadow shadowMap;
#endif
#if PATTERN != 0
in vec2 vUv;
#endif
in vec2 vFog;
uniform vec3 fogColor;
uniform bool fogged;
uniform vec3 baseColor;
uniform vec3 secondColor;
uniform float time;
out vec4 fragment;

// Arithmetic only (no sine): cheap on a software rasteriser.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

void main() {
    vec3 base = baseColor;
#if PATTERN == 1
    base = mix(base, secondColor, mod(floor(vUv.y), 2.0));
#elif PATTERN == 2
    base *= 0.97 + 0.06 * Hash(floor(vUv));
#elif PATTERN == 3
    float w = sin(vUv.x * 0.35 + time * 1.3) * sin(vUv.y * 0.27 - time * 0.9);
    float glint = smoothstep(0.75, 0.95, w);
    base = mix(base, secondColor, 0.5 + 0.5 * w) + glint * 0.25;
#endif
    vec3 light = vTint;
#if SHADOW
    // One filtered tap (the four nearest comparisons blended); outside the
    // map its border reads as lit, and so does what lies beyond the far side
    // of the sun's box (a float map does not clamp the depth compared).
    light += vSun * texture(shadowMap, vec3(vLight.xy, min(vLight.z, 1.0)));
#endif
    vec3 lit = base * light;
    if (fogged) {
        float f = clamp(vFog.x, 0.0, 1.0);
        lit = mix(lit, fogColor, f * f * (3.0 - 2.0 * f));
    }
    fragment = vec4(lit, vFog.y);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 lightProjection;
void main() {
    gl_Position = lightProjection * model * vec4(position, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// A strip across the screen from `strip.x` to `strip.y` (device coordinates)
// in a grid of `cells`: the view ray's colour, cloud coordinates and sun are
// worked out at the grid's corners (they change slowly across the screen) and
// each pixel only reads the clouds and adds the sun's disc (DISC, only when
// the sun can be on the screen). A software
// rasteriser pays for arithmetic per pixel and for every triangle edge inside
// the picture, so the grid is as coarse as the look allows; below the horizon
// only the haze is drawn (HAZE), on a grid of its own.
const char* const kSkyVertex = R"(
const float kHaze = 6.0;
uniform vec2 strip;
uniform ivec2 cells;
uniform vec3 right;
uniform vec3 up;
uniform vec3 forward;
uniform vec2 spread;
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sunDirection;
uniform vec2 turn;  // cosine and sine of the sky's rotation
out vec3 vSky;
#ifndef HAZE
out vec2 vUv;
out float vCloud;
#ifdef DISC
out vec2 vSun;
#else
out float vGlow;
#endif
#endif
const ivec2 kCorners[6] =
    ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));
void main() {
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % cells.x, cell / cells.x) + kCorners[gl_VertexID % 6];
    vec2 p = vec2(-1.0 + 2.0 * float(at.x) / float(cells.x),
                  mix(strip.x, strip.y, float(at.y) / float(cells.y)));
    vec3 d = normalize(forward + right * p.x * spread.x + up * p.y * spread.y);
    // Below the horizon: the ground beyond every piece, hazed into it (below
    // the haze the clear colour is that ground).
    vSky = d.y < 0.0 ? mix(horizon, ground, clamp(-d.y * kHaze, 0.0, 1.0))
                     : mix(horizon, top, smoothstep(0.0, 0.55, d.y));
#ifndef HAZE
    // Clouds on a dome that turns with the sky.
    vec3 q = vec3(turn.x * d.x - turn.y * d.z, d.y, turn.y * d.x + turn.x * d.z);
    vUv = q.xz / (max(q.y, 0.0) + 0.12) * (1.6 / 8.0);
    vCloud = smoothstep(0.0, 0.12, d.y) * 0.85;
    float sun = max(dot(d, sunDirection), 0.0);
    float s2 = sun * sun, s4 = s2 * s2;
#ifdef DISC
    vSun = vec2(sun, s4 * s4 * s4 * 0.15);
#else
    vGlow = s4 * s4 * s4 * 0.15;
#endif
#endif
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vSky;
#ifndef HAZE
in vec2 vUv;
in float vCloud;
#ifdef DISC
in vec2 vSun;  // the ray's closeness to the sun, the glow around it
#else
in float vGlow;
#endif
uniform sampler2D clouds;
#endif
out vec4 fragment;

void main() {
#ifdef HAZE
    fragment = vec4(vSky, 1.0);
#else
    float cloud = smoothstep(0.55, 0.8, texture(clouds, vUv).r) * vCloud;
    vec3 sky = mix(vSky, vec3(1.0), cloud);
#ifdef DISC
    sky += vec3(1.0, 0.95, 0.8) * (smoothstep(0.996, 0.9995, vSun.x) * 2.0 + vSun.y);
#else
    sky += vec3(1.0, 0.95, 0.8) * vGlow;
#endif
    fragment = vec4(sky, 1.0);
#endif
}
)";

void SetVec3(unsigned program, const char* name, Vector3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void SetColor3(unsigned program, const char* name, Color c) {
    glUniform3f(glGetUniformLocation(program, name), c.r, c.g, c.b);
}
void SetMat4(unsigned program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m.data());
}

struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float r, g, b, a;
};

// Position, normal and colour of the bound vertex buffer.
void VertexLayout() {
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                          reinterpret_cast<void*>(6 * sizeof(float)));
}

}  // namespace

struct SceneRenderer::GpuMesh {
    std::weak_ptr<const Mesh> source;
    uint64_t version = ~0ull;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    float radius = 0;  // around the origin, for the shadow's reach
    Box bounds;  // in its own space
    bool used = false;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

SceneRenderer::SceneRenderer() {
    shadowProgram_ = GlContext::CompileProgram(kShadowVertex, kShadowFragment);
    const std::string sky = "#version 330 core\n", haze = sky + "#define HAZE\n";
    skyProgram_ = GlContext::CompileProgram((sky + kSkyVertex).c_str(), (sky + kSkyFragment).c_str());
    const std::string disc = sky + "#define DISC\n";
    discProgram_ =
        GlContext::CompileProgram((disc + kSkyVertex).c_str(), (disc + kSkyFragment).c_str());
    glUseProgram(discProgram_);
    glUniform1i(glGetUniformLocation(discProgram_, "clouds"), 2);
    hazeProgram_ =
        GlContext::CompileProgram((haze + kSkyVertex).c_str(), (haze + kSkyFragment).c_str());
    glUseProgram(skyProgram_);
    glUniform1i(glGetUniformLocation(skyProgram_, "clouds"), 2);
    const std::vector<uint8_t> tile = CloudTile();
    glGenTextures(1, &clouds_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 tile.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    glGenVertexArrays(1, &emptyVao_);

    glGenTextures(1, &shadowMap_);
    ShadowMapSize(kShadowSize);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    software_ = renderer.find("llvmpipe") != std::string::npos ||
                renderer.find("softpipe") != std::string::npos;

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    VertexLayout();
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    meshes_.clear();
    for (const LitProgram& p : lit_) glDeleteProgram(p.id);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteTextures(1, &clouds_);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(discProgram_);
    glDeleteProgram(hazeProgram_);
    glDeleteFramebuffers(1, &smallFramebuffer_);
    glDeleteTextures(1, &smallColor_);
    glDeleteRenderbuffers(1, &smallDepth_);
}

void SceneRenderer::ShadowMapSize(int size) {
    if (size == shadowSize_) return;
    shadowSize_ = size;
    glActiveTexture(GL_TEXTURE1);  // its own unit
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Float depth, as the frame's: the software rasteriser clears it fastest.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glActiveTexture(GL_TEXTURE0);
}

bool SceneRenderer::SmallTarget(int width, int height) {
    if (smallFramebuffer_ && width == smallWidth_ && height == smallHeight_) return true;
    if (!smallFramebuffer_) {
        glGenFramebuffers(1, &smallFramebuffer_);
        glGenTextures(1, &smallColor_);
        glGenRenderbuffers(1, &smallDepth_);
    }
    smallWidth_ = width;
    smallHeight_ = height;
    // Colour kept in the byte order the output's picture has (the rasteriser
    // writes it fastest): read back, stretched and sent on without a swap.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, smallColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glBindRenderbuffer(GL_RENDERBUFFER, smallDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smallColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smallDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    smallWidth_ = smallHeight_ = 0;
    return false;
}

int SceneRenderer::ScaleDown(int width, int height, unsigned& picture) const {
    const bool large = static_cast<double>(width) * height > kSoftwareScenePixels;
    if (scaleDown == 1 || (scaleDown == 0 && !(software_ && large))) return 1;
    // The stretched scene goes straight into the target's own picture.
    GLint target = 0, sampleBuffers = 0, type = GL_NONE, name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (target == 0 || sampleBuffers != 0) return 1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_TEXTURE) return 1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    picture = static_cast<unsigned>(name);
    return 2;
}

const SceneRenderer::LitProgram& SceneRenderer::Lit(int pattern, int variant) {
    LitProgram& p = lit_[static_cast<size_t>(LitKey(pattern, variant))];
    if (p.id) return p;
    const std::string defines = "#version 330 core\n#define PATTERN " + std::to_string(pattern) +
                                "\n#define SHADOW " + std::to_string(variant & kShadowed) + "\n";
    p.id = GlContext::CompileProgram((defines + kLitVertex).c_str(),
                                     (defines + kLitFragment).c_str());
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("model");
    p.viewProjection = at("viewProjection");
    p.lightProjection = at("lightProjection");
    p.baseColor = at("baseColor");
    p.secondColor = at("secondColor");
    p.alpha = at("alpha");
    p.patternScale = at("patternScale");
    p.textureOffset = at("textureOffset");
    p.unlit = at("unlit");
    p.time = at("time");
    p.sunDirection = at("sunDirection");
    p.sunColor = at("sunColor");
    p.ambient = at("ambient");
    p.fogColor = at("fogColor");
    p.fog = at("fog");
    p.fogged = at("fogged");
    glUseProgram(p.id);
    glUniform1i(at("shadowMap"), 1);
    return p;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (slot && slot->source.lock() != mesh) slot.reset();  // an old mesh at the same address
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
    }
    GpuMesh* g = slot.get();
    g->used = true;
    if (g->version == mesh->version) return g;
    std::vector<SceneVertex> v(mesh->positions.size());
    float radius = 0;
    Box bounds;
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = mesh->positions[i];
        Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
        v[i] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
        radius = std::max(radius, p.Magnitude());
        bounds.Add(p);
    }
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SceneVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    VertexLayout();
    glBindVertexArray(0);
    g->count = static_cast<int>(mesh->indices.size());
    g->radius = radius;
    g->bounds = bounds;
    g->version = mesh->version;
    return g;
}

void SceneRenderer::Draw(World& world, const Camera* camera, const SceneStyle& style, int width,
                         int height) {
    unsigned picture = 0;
    const int w = (width + 1) / 2, h = (height + 1) / 2;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (ScaleDown(width, height, picture) == 1 || !SmallTarget(w, h)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        sceneWidth_ = width;
        sceneHeight_ = height;
        ShadowMapSize(kShadowSize);
        DrawScene(world, camera, style, width, height);
        return;
    }
    sceneWidth_ = w;
    sceneHeight_ = h;
    ShadowMapSize(kShadowSize / 2);
    glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer_);
    glViewport(0, 0, w, h);
    DrawScene(world, camera, style, w, h);
    // Read back as GL keeps it (no conversion), stretched, written into the
    // target's picture as is.
    small_.resize(static_cast<size_t>(w) * h);
    large_.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, smallFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, small_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Each band goes up as soon as it is stretched, while the next ones are.
    DoubleSize::Stretch(small_.data(), w, h, large_.data(), width, height, kStretchBands,
                        [&](int firstRow, int endRow) {
                            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, endRow - firstRow,
                                            GL_BGRA, GL_UNSIGNED_BYTE,
                                            large_.data() + static_cast<size_t>(firstRow) * width);
                        });
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// What a frame draws, gathered with the sun's shadow map sent on.
struct SceneRenderer::Frame {
    struct Item {
        const MeshRenderer* renderer;
        GpuMesh* mesh;
        Mat4 model;
        Box world;  // around it
    };
    const World* world = nullptr;
    const Camera* camera = nullptr;
    int shadowSize = 0;
    bool ready = false;  // gathered for the next Draw
    std::vector<Item> opaque, translucent;
    std::vector<const LineRenderer*> lines;
    Box casters;
    bool shadows = false;
    Mat4 lightProjection;
};

void SceneRenderer::Prepare(World& world, const Camera* camera, const SceneStyle& style,
                            int width, int height) {
    if (!camera) return;
    unsigned picture = 0;
    ShadowMapSize(ScaleDown(width, height, picture) == 1 ? kShadowSize : kShadowSize / 2);
    Gather(world, camera, style);
    glFlush();  // the rasteriser starts on the map now
}

void SceneRenderer::Gather(World& world, const Camera* camera, const SceneStyle& style) {
    drawn_.clear();
    drawCalls_ = 0;
    if (!frame_) frame_ = std::make_unique<Frame>();
    Frame& f = *frame_;
    using Item = Frame::Item;
    f.world = &world;
    f.camera = camera;
    f.shadowSize = shadowSize_;
    f.ready = true;
    f.opaque.clear();
    f.translucent.clear();
    f.lines.clear();
    f.casters = {};
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const Vector3 eye = camera->transform().position();
    const Vector3 sun = RenderSettings::Of(world).sunDirection.Normalized();

    // What to draw, and the reach of the shadow casters near the camera.
    std::vector<Item>& opaque = f.opaque;
    std::vector<Item>& translucent = f.translucent;
    std::vector<const LineRenderer*>& lines = f.lines;
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    Box& casters = f.casters;  // tighter: the casters' own boxes
    world.VisitObjects([&](GameObject& g) {
        if (!g.activeInHierarchy()) return true;
        for (const auto& c : g.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                if (!r->mesh || r->mesh->indices.empty()) continue;
                Item item{r, Upload(r->mesh), ModelOf(g.transform()), {}};
                for (int i = 0; i < 8; ++i)
                    item.world.Add(Apply(item.model, item.mesh->bounds.Corner(i)));
                (r->material.transparent ? translucent : opaque).push_back(item);
                ++drawn_[r->material.name];
                if (r->castShadows) {
                    Vector3 p = g.transform().position();
                    Vector3 s = g.transform().lossyScale();
                    float reach = item.mesh->radius *
                                  std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                    // Big casters (a row of stakes) would stretch the map over
                    // the whole course: only what is small and near casts.
                    if (reach > style.shadowDistance ||
                        Vector3::Distance(p, eye) - reach > style.shadowDistance)
                        continue;
                    casters.Add(item.world.low);
                    casters.Add(item.world.high);
                    low = {std::min(low.x, p.x - reach), std::min(low.y, p.y - reach),
                           std::min(low.z, p.z - reach)};
                    high = {std::max(high.x, p.x + reach), std::max(high.y, p.y + reach),
                            std::max(high.z, p.z + reach)};
                }
            } else if (auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
                if (l->positionCount() >= 2) {
                    lines.push_back(l);
                    ++drawn_["line"];
                }
            }
        }
        return true;
    });
    // Near first: the depth test then skips hidden pixels before shading.
    auto distance = [&](const Item& i) {
        return Vector3::Distance({i.model.at(0, 3), i.model.at(1, 3), i.model.at(2, 3)}, eye);
    };
    std::sort(opaque.begin(), opaque.end(),
              [&](const Item& a, const Item& b) { return distance(a) < distance(b); });
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second->used && it->second->source.expired()) {
            it = meshes_.erase(it);
        } else {
            it->second->used = false;
            ++it;
        }
    }

    // The sun's view of the casters: an orthographic box around them.
    Mat4& lightProjection = f.lightProjection;
    const bool shadows = f.shadows = low.x <= high.x;
    {
        Vector3 center = shadows ? (low + high) * 0.5f : eye;
        float half = shadows ? std::clamp((high - low).Magnitude() * 0.5f + 1.f, 4.f,
                                          style.shadowDistance)
                             : 1.f;
        Vector3 f = -sun;
        Vector3 r = Vector3::Cross(Vector3::up(), f).Normalized();
        if (r.SqrMagnitude() < 1e-6f) r = Vector3::right();
        Vector3 u = Vector3::Cross(f, r);
        Mat4 scale = Mat4::Identity();
        scale.at(0, 0) = scale.at(1, 1) = 1 / half;
        // Depth: from well before the casters to the ground beyond them.
        scale.at(2, 2) = 2 / (half * 3);
        lightProjection = scale * WorldToFrame(center - f * (half * 1.5f), r, u, f);
        Mat4 shift = Mat4::Identity();
        shift.at(2, 3) = -1;
        lightProjection = shift * lightProjection;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (shadows) {
        glUseProgram(shadowProgram_);
        SetMat4(shadowProgram_, "lightProjection", lightProjection);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.f);
        const int modelAt = glGetUniformLocation(shadowProgram_, "model");
        for (const Item& item : opaque) {
            // What lies outside the sun's box leaves nothing in the map.
            if (!item.renderer->castShadows || OutOfView(lightProjection, item.world)) continue;
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.m.data());
            glBindVertexArray(item.mesh->vao);
            glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void SceneRenderer::DrawScene(World& world, const Camera* camera, const SceneStyle& style,
                              int width, int height) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (!camera) {
        drawn_.clear();
        drawCalls_ = 0;
        if (frame_) frame_->ready = false;
        glClearColor(style.skyHorizon.r, style.skyHorizon.g, style.skyHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const Transform& ct = camera->transform();
    const Vector3 eye = ct.position();
    const Vector3 right = ct.TransformDirection(Vector3::right());
    const Vector3 up = ct.TransformDirection(Vector3::up());
    const Vector3 forward = ct.TransformDirection(Vector3::forward());
    const float aspect = static_cast<float>(width) / std::max(height, 1);
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
    Mat4 projection;
    projection.at(0, 0) = 1 / (tanHalf * aspect);
    projection.at(1, 1) = 1 / tanHalf;
    projection.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    projection.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    projection.at(3, 2) = 1;
    const Mat4 viewProjection = projection * WorldToFrame(eye, right, up, forward);
    const Vector3 sun = RenderSettings::Of(world).sunDirection.Normalized();
    const float time = static_cast<float>(world.time.time);

    // What Prepare gathered for this frame, else gathered now.
    if (!frame_ || !frame_->ready || frame_->world != &world || frame_->camera != camera ||
        frame_->shadowSize != shadowSize_)
        Gather(world, camera, style);
    Frame& f = *frame_;
    using Item = Frame::Item;
    f.ready = false;
    std::vector<Item>& opaque = f.opaque;
    std::vector<Item>& translucent = f.translucent;
    const std::vector<const LineRenderer*>& lines = f.lines;
    const Box& casters = f.casters;
    const bool shadows = f.shadows;
    const Mat4& lightProjection = f.lightProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Below the sky's strip only the far ground shows where nothing is drawn.
    glClearColor(style.farGround.r, style.farGround.g, style.farGround.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    // Where shadows can fall: from the casters down along the sun's light to
    // the lowest top of anything drawn (the sun lights tops; a box's sides
    // below it are left out). Elsewhere things are drawn without the shadow
    // map, which is the most a lit pixel pays for.
    Box shade;
    PixelRect shadeRect;
    if (shadows && sun.y <= 0.05f) {
        // A low sun lays shadows out over everything.
        shade = {{-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f}};
        shadeRect = {0, 0, width, height};
    } else if (shadows) {
        // The tops lower than the casters that a shadow could reach.
        float lowest = casters.low.y;
        const float drift = std::sqrt(sun.x * sun.x + sun.z * sun.z) / sun.y;
        for (const Item& item : opaque) {
            const float top = item.world.high.y;
            const float reach = (casters.high.y - top) * drift;
            if (top < lowest && item.world.low.x <= casters.high.x + reach &&
                casters.low.x - reach <= item.world.high.x &&
                item.world.low.z <= casters.high.z + reach &&
                casters.low.z - reach <= item.world.high.z)
                lowest = top;
        }
        for (int i = 0; i < 8; ++i) {
            const Vector3 q = casters.Corner(i);
            shade.Add(q);
            shade.Add(q - sun * ((q.y - lowest) / sun.y));
        }
        shadeRect = OnScreen(viewProjection, shade, width, height);
    }

    // The frame's uniforms go to a program the first time it draws.
    std::array<bool, kLitPrograms> ready{};
    int current = -1;
    auto use = [&](const Material& m, const Mat4& model, int variant) {
        const int pattern = std::clamp(static_cast<int>(m.pattern), 0, kPatterns - 1);
        const int key = LitKey(pattern, variant);
        const LitProgram& p = Lit(pattern, variant);
        if (key != current) {
            glUseProgram(p.id);
            current = key;
        }
        if (!ready[static_cast<size_t>(key)]) {
            ready[static_cast<size_t>(key)] = true;
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m.data());
            glUniformMatrix4fv(p.lightProjection, 1, GL_FALSE, lightProjection.m.data());
            glUniform3f(p.sunDirection, sun.x, sun.y, sun.z);
            glUniform3f(p.sunColor, style.sunColor.r, style.sunColor.g, style.sunColor.b);
            glUniform3f(p.ambient, style.ambient.r, style.ambient.g, style.ambient.b);
            glUniform3f(p.fogColor, style.skyHorizon.r, style.skyHorizon.g, style.skyHorizon.b);
            glUniform2f(p.fog, style.fogStart, 1 / std::max(style.fogEnd - style.fogStart, 1.f));
            glUniform1f(p.time, time);
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m.data());
        glUniform3f(p.baseColor, m.color.r, m.color.g, m.color.b);
        glUniform3f(p.secondColor, m.secondColor.r, m.secondColor.g, m.secondColor.b);
        glUniform1f(p.alpha, m.color.a);
        glUniform1f(p.patternScale, std::max(m.patternScale, 1e-3f));
        glUniform2f(p.textureOffset, m.textureOffset.x, m.textureOffset.y);
        glUniform1i(p.unlit, m.unlit ? 1 : 0);
        glUniform1i(p.fogged, variant & kFogged ? 1 : 0);
    };
    // Faces turned away are skipped (the shapes are closed or seen from
    // above); a mirroring pose turns which side faces the camera.
    glEnable(GL_CULL_FACE);
    auto draw = [&](const Item& item) {
        if (OutOfView(viewProjection, item.world)) return;
        const Material& m = item.renderer->material;
        glFrontFace(Mirrors(item.model) ? GL_CW : GL_CCW);
        glBindVertexArray(item.mesh->vao);
        auto submit = [&](int variant) {
            use(m, item.model, variant);
            glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        };
        // The shadow map only where shadows can fall, the fog only beyond
        // where it starts: a big piece (the ground) is drawn in pieces of the
        // screen, each with only what its pixels need.
        PixelRect shaded, fogged;
        if (shadows && !m.unlit && item.world.Overlaps(shade))
            shaded = item.world.Inside(shade) ? PixelRect{0, 0, width, height} : shadeRect;
        float nearest = 1e30f, farthest = -1e30f;
        for (int i = 0; i < 8; ++i) {
            const float d = Vector3::Dot(item.world.Corner(i) - eye, forward);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        if (farthest > style.fogStart)
            fogged = nearest >= style.fogStart
                         ? PixelRect{0, 0, width, height}
                         : BeyondOnScreen(viewProjection, eye, forward, item.world, style.fogStart,
                                          width, height);
        // Each piece runs the mesh's vertices again: a detailed one (a row of
        // stakes) is drawn once with what any of its pixels needs, which
        // looks the same (the shadow map and the fog give nothing where
        // neither reaches).
        if (item.mesh->count > kPiecedIndices)
            return submit((shaded.Empty() ? 0 : kShadowed) | (fogged.Empty() ? 0 : kFogged));
        const std::vector<Piece> pieces = Pieces(shaded, fogged, width, height);
        if (pieces.size() == 1) return submit(pieces[0].in);
        glEnable(GL_SCISSOR_TEST);
        for (const Piece& piece : pieces) {
            const PixelRect& r = piece.rect;
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            submit(piece.in);
        }
        glDisable(GL_SCISSOR_TEST);
    };
    // The sky above the horizon first, without the depth test: little is in
    // front of it, and what is draws over it.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    const float turn = RenderSettings::Of(world).skybox.GetFloat("_Rotation") * Mathf::Deg2Rad;
    const float hazeBottom = LowestAbove(forward, right * (tanHalf * aspect), up * tanHalf, 1 / kHaze);
    const float skyBottom = LowestAbove(forward, right * (tanHalf * aspect), up * tanHalf, 0);
    glBindVertexArray(emptyVao_);
    auto strip = [&](unsigned program, float bottom, float top, int columns, int rows) {
        if (bottom >= top) return;
        glUseProgram(program);
        SetVec3(program, "right", right);
        SetVec3(program, "up", up);
        SetVec3(program, "forward", forward);
        glUniform2f(glGetUniformLocation(program, "spread"), tanHalf * aspect, tanHalf);
        SetColor3(program, "top", style.skyTop);
        SetColor3(program, "horizon", style.skyHorizon);
        SetColor3(program, "ground", style.farGround);
        SetVec3(program, "sunDirection", sun);
        glUniform2f(glGetUniformLocation(program, "turn"), std::cos(turn), std::sin(turn));
        glUniform2f(glGetUniformLocation(program, "strip"), bottom, top);
        glUniform2i(glGetUniformLocation(program, "cells"), columns, rows);
        glDrawArrays(GL_TRIANGLES, 0, columns * rows * 6);
        ++drawCalls_;
    };
    // The sun's disc (a few degrees wide) only when it can be in view.
    const float diagonal = std::atan(tanHalf * std::sqrt(aspect * aspect + 1));
    const bool disc = std::acos(std::clamp(Vector3::Dot(sun, forward), -1.f, 1.f)) <
                      diagonal + 7 * Mathf::Deg2Rad;
    strip(disc ? discProgram_ : skyProgram_, skyBottom, 1, 4, 8);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    for (const Item& item : opaque) draw(item);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // The haze below the horizon where nothing else is: drawn after the
    // opaque scene at the far plane, so only its own pixels run its shader.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    strip(hazeProgram_, hazeBottom, skyBottom, 2, 4);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    current = -1;

    // Translucent things over the opaque scene: meshes far to near, then lines.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::sort(translucent.begin(), translucent.end(), [&](const Item& a, const Item& b) {
        Vector3 pa{a.model.at(0, 3), a.model.at(1, 3), a.model.at(2, 3)};
        Vector3 pb{b.model.at(0, 3), b.model.at(1, 3), b.model.at(2, 3)};
        return Vector3::Distance(pa, eye) > Vector3::Distance(pb, eye);
    });
    // Translucent meshes lie on what they mark (shadows, rings): drawn a
    // little towards the eye so that far away they do not sink into the ground.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.f, -8.f);
    for (const Item& item : translucent) draw(item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);  // ribbons face either way
    if (!lines.empty()) {
        std::vector<SceneVertex> v;
        for (const LineRenderer* l : lines) {
            const auto& p = l->positions();
            const size_t n = p.size();
            size_t first = v.size();
            for (size_t i = 0; i < n; ++i) {
                float t = static_cast<float>(i) / (n - 1);
                Vector3 along = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
                Vector3 side = Vector3::Cross(along, eye - p[i]).Normalized() *
                               (Mathf::LerpUnclamped(l->startWidth, l->endWidth, t) * 0.5f);
                Color c = Color::Lerp(l->startColor, l->endColor, t);
                for (float s : {-1.f, 1.f}) {
                    Vector3 q = p[i] + side * s;
                    v.push_back({q.x, q.y, q.z, 0, 1, 0, c.r, c.g, c.b, c.a});
                }
            }
            // Strips as separate triangles, so lines batch in one call.
            std::vector<SceneVertex> tris;
            for (size_t i = 0; i + 1 < n; ++i) {
                const SceneVertex* q = &v[first + 2 * i];
                tris.insert(tris.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
            }
            v.resize(first);
            v.insert(v.end(), tris.begin(), tris.end());
        }
        Material plain;
        plain.unlit = true;
        use(plain, Mat4::Identity(), 0);
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SceneVertex)),
                     v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        ++drawCalls_;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::Warm(int width, int height, const std::function<bool()>& enough) {
    if (enough()) return;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    unsigned picture = 0;
    const GLuint frame =
        ScaleDown(width, height, picture) != 1 && SmallTarget((width + 1) / 2, (height + 1) / 2)
            ? smallFramebuffer_
            : static_cast<GLuint>(target);
    // One triangle over the pixel, in the meshes' and lines' vertex layout.
    const SceneVertex corners[3] = {{-1, -1, 0.5f, 0, 1, 0, 1, 1, 1, 1},
                                    {3, -1, 0.5f, 0, 1, 0, 1, 1, 1, 1},
                                    {-1, 3, 0.5f, 0, 1, 0, 1, 1, 1, 1}};
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // As DrawScene draws each: its program (none: the lit one of the pattern
    // and variant), target, depth test and write, blending, offset; a sky
    // strip draws without vertices.
    struct Pass {
        unsigned program;
        int pattern, variant;
        GLuint target;
        bool test, write, blend, offset, strip;
    };
    std::vector<Pass> passes = {
        {shadowProgram_, 0, 0, shadowFramebuffer_, true, true, false, true, false},
        {skyProgram_, 0, 0, frame, false, false, false, false, true},
        {discProgram_, 0, 0, frame, false, false, false, false, true}};
    for (int variant : {0, kShadowed})
        for (int pattern = 0; pattern < kPatterns; ++pattern)
            passes.push_back({0, pattern, variant, frame, true, true, false, false, false});
    passes.push_back({hazeProgram_, 0, 0, frame, true, false, false, false, true});
    // Translucent meshes lie offset on what they mark; lines are plain.
    for (int variant : {0, kShadowed})
        passes.push_back({0, 0, variant, frame, true, false, true, true, false});
    passes.push_back({0, 0, 0, frame, true, false, true, false, false});
    for (const Pass& p : passes) {
        if (enough()) break;
        glBindFramebuffer(GL_FRAMEBUFFER, p.target);
        glViewport(0, 0, 1, 1);
        (p.test ? glEnable : glDisable)(GL_DEPTH_TEST);
        glDepthMask(p.write ? GL_TRUE : GL_FALSE);
        (p.blend ? glEnable : glDisable)(GL_BLEND);
        (p.offset ? glEnable : glDisable)(GL_POLYGON_OFFSET_FILL);
        // The shadow map's offset pushes away, the translucent meshes' pulls near.
        if (p.target == shadowFramebuffer_)
            glPolygonOffset(1.5f, 2.f);
        else
            glPolygonOffset(-2.f, -8.f);
        glUseProgram(p.program ? p.program : Lit(p.pattern, p.variant).id);
        glBindVertexArray(p.strip ? emptyVao_ : lineVao_);
        glDrawArrays(GL_TRIANGLES, 0, p.strip ? 6 : 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
}

}  // namespace Engine
