#include "engine/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/window/GlContext.h"

namespace Engine {

namespace {

constexpr int kShadowSize = 1024;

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

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat4 lightProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
out vec3 vPattern;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vWorld = world.xyz;
    mat3 basis = mat3(model);
    vNormal = transpose(inverse(basis)) * normal;
    // The object's own axes, scaled: patterns keep their size on any box.
    vPattern = vec3(position.x * length(basis[0]), position.y * length(basis[1]),
                    position.z * length(basis[2]));
    vColor = color;
    vLight = lightProjection * world;
    gl_Position = viewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
in vec3 vPattern;
uniform vec4 baseColor;
uniform vec4 secondColor;
uniform int pattern;
uniform float patternScale;
uniform int unlit;
uniform float time;
uniform vec3 cameraPosition;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 fogColor;
uniform vec2 fog;
uniform sampler2DShadow shadowMap;
out vec4 fragment;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.002 * (1.0 - max(dot(n, sunDirection), 0.0));
    // Four filtered taps: a soft edge at a quarter of the cost of a wide kernel.
    vec2 texel = vec2(0.75 / 1024.0);
    float lit = texture(shadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z - bias)) +
                texture(shadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z - bias)) +
                texture(shadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z - bias)) +
                texture(shadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z - bias));
    return lit * 0.25;
}

void main() {
    vec4 base = baseColor * vColor;
    if (pattern == 1) {
        float band = mod(floor(vPattern.z / patternScale), 2.0);
        base = mix(base, secondColor * vColor, band);
    } else if (pattern == 2) {
        base.rgb *= 0.97 + 0.06 * Hash(floor(vPattern.xz / patternScale));
    } else if (pattern == 3) {
        float w = sin(vPattern.x * 0.35 + time * 1.3) * sin(vPattern.z * 0.27 - time * 0.9);
        float glint = smoothstep(0.75, 0.95, w);
        base.rgb = mix(base.rgb, secondColor.rgb, 0.5 + 0.5 * w) + glint * 0.25;
    }
    vec3 colour = base.rgb;
    if (unlit == 0) {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, sunDirection), 0.0);
        colour = base.rgb * (ambient + sunColor * sun * Shadow(n));
    }
    float distance = length(vWorld - cameraPosition);
    float f = clamp((distance - fog.x) / max(fog.y - fog.x, 1.0), 0.0, 1.0);
    fragment = vec4(mix(colour, fogColor, f * f * (3.0 - 2.0 * f)), base.a);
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

// One triangle over the screen; the view ray per pixel.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 right;
uniform vec3 up;
uniform vec3 forward;
uniform vec2 spread;
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sunDirection;
uniform float rotation;
out vec4 fragment;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x),
               mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

void main() {
    vec3 d = normalize(forward + right * vNdc.x * spread.x + up * vNdc.y * spread.y);
    if (d.y < 0.0) {
        // The ground beyond every piece, hazed into the horizon.
        fragment = vec4(mix(horizon, ground, clamp(-d.y * 6.0, 0.0, 1.0)), 1.0);
        return;
    }
    vec3 sky = mix(horizon, top, smoothstep(0.0, 0.55, d.y));
    // Clouds on a dome that turns with the sky.
    float c = cos(rotation), s = sin(rotation);
    vec3 q = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
    vec2 uv = q.xz / (q.y + 0.12) * 1.6;
    float n = Noise(uv) * 0.6 + Noise(uv * 2.3 + 7.0) * 0.3 + Noise(uv * 5.1 + 3.0) * 0.1;
    float cloud = smoothstep(0.55, 0.8, n) * smoothstep(0.0, 0.12, d.y);
    sky = mix(sky, vec3(1.0), cloud * 0.85);
    float sun = max(dot(d, sunDirection), 0.0);
    sky += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
    fragment = vec4(sky, 1.0);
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
    bool used = false;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

SceneRenderer::SceneRenderer() {
    litProgram_ = GlContext::CompileProgram(kLitVertex, kLitFragment);
    shadowProgram_ = GlContext::CompileProgram(kShadowVertex, kShadowFragment);
    skyProgram_ = GlContext::CompileProgram(kSkyVertex, kSkyFragment);
    glGenVertexArrays(1, &emptyVao_);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    VertexLayout();
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    meshes_.clear();
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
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
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = mesh->positions[i];
        Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
        v[i] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
        radius = std::max(radius, p.Magnitude());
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
    g->version = mesh->version;
    return g;
}

void SceneRenderer::Draw(World& world, const Camera* camera, const SceneStyle& style, int width,
                         int height) {
    drawn_.clear();
    drawCalls_ = 0;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glClearColor(style.skyHorizon.r, style.skyHorizon.g, style.skyHorizon.b, 1);
    if (!camera) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel the scene leaves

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

    // What to draw, and the reach of the shadow casters near the camera.
    struct Item {
        const MeshRenderer* renderer;
        GpuMesh* mesh;
        Mat4 model;
    };
    std::vector<Item> opaque, translucent;
    std::vector<const LineRenderer*> lines;
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    world.VisitObjects([&](GameObject& g) {
        if (!g.activeInHierarchy()) return true;
        for (const auto& c : g.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                if (!r->mesh || r->mesh->indices.empty()) continue;
                Item item{r, Upload(r->mesh), ModelOf(g.transform())};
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
    Mat4 lightProjection;
    bool shadows = low.x <= high.x;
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
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (shadows) {
        glUseProgram(shadowProgram_);
        SetMat4(shadowProgram_, "lightProjection", lightProjection);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.f);
        for (const Item& item : opaque) {
            if (!item.renderer->castShadows) continue;
            SetMat4(shadowProgram_, "model", item.model);
            glBindVertexArray(item.mesh->vao);
            glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);

    glUseProgram(litProgram_);
    SetMat4(litProgram_, "viewProjection", viewProjection);
    SetMat4(litProgram_, "lightProjection", lightProjection);
    SetVec3(litProgram_, "cameraPosition", eye);
    SetVec3(litProgram_, "sunDirection", sun);
    SetColor3(litProgram_, "sunColor", style.sunColor);
    SetColor3(litProgram_, "ambient", style.ambient);
    SetColor3(litProgram_, "fogColor", style.skyHorizon);
    glUniform2f(glGetUniformLocation(litProgram_, "fog"), style.fogStart, style.fogEnd);
    glUniform1f(glGetUniformLocation(litProgram_, "time"), time);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glUniform1i(glGetUniformLocation(litProgram_, "shadowMap"), 1);
    glActiveTexture(GL_TEXTURE0);
    const int modelAt = glGetUniformLocation(litProgram_, "model");
    const int baseAt = glGetUniformLocation(litProgram_, "baseColor");
    const int secondAt = glGetUniformLocation(litProgram_, "secondColor");
    const int patternAt = glGetUniformLocation(litProgram_, "pattern");
    const int scaleAt = glGetUniformLocation(litProgram_, "patternScale");
    const int unlitAt = glGetUniformLocation(litProgram_, "unlit");
    auto draw = [&](const Item& item) {
        const Material& m = item.renderer->material;
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.m.data());
        glUniform4f(baseAt, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(secondAt, m.secondColor.r, m.secondColor.g, m.secondColor.b, m.secondColor.a);
        glUniform1i(patternAt, static_cast<int>(m.pattern));
        glUniform1f(scaleAt, std::max(m.patternScale, 1e-3f));
        glUniform1i(unlitAt, m.unlit ? 1 : 0);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    };
    for (const Item& item : opaque) draw(item);
    // The sky where nothing else is: drawn after the opaque scene at the far
    // plane, so only its own pixels run its shader.
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    SetVec3(skyProgram_, "right", right);
    SetVec3(skyProgram_, "up", up);
    SetVec3(skyProgram_, "forward", forward);
    glUniform2f(glGetUniformLocation(skyProgram_, "spread"), tanHalf * aspect, tanHalf);
    SetColor3(skyProgram_, "top", style.skyTop);
    SetColor3(skyProgram_, "horizon", style.skyHorizon);
    SetColor3(skyProgram_, "ground", style.farGround);
    SetVec3(skyProgram_, "sunDirection", sun);
    glUniform1f(glGetUniformLocation(skyProgram_, "rotation"),
                RenderSettings::Of(world).skybox.GetFloat("_Rotation") * Mathf::Deg2Rad);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);

    glUseProgram(litProgram_);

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
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, Mat4::Identity().m.data());
        glUniform4f(baseAt, 1, 1, 1, 1);
        glUniform1i(patternAt, 0);
        glUniform1i(unlitAt, 1);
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

}  // namespace Engine
