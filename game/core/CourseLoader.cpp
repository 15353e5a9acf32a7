/*
 * Turns course JSON into scene objects in stages: Load reads a file of limited size, Parse checks
 * the text and fills a CourseData, and Build creates game objects from it. The Read functions
 * share one Reader, whose error string doubles as the failure flag: the first message stays, loops
 * stop once it is set, and Parse returns a course only if it is still empty. RegisterAll parses
 * the files up front and registers a scene callback that runs Build later, so content errors are
 * logged at registration and not when a scene opens.
 */
#include "game/core/CourseLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/json/JsonValue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/World.h"
#include "game/core/BalloonControl.h"
#include "game/core/BalloonPath.h"
#include "game/core/ContentRoot.h"
#include "game/core/FieldDefine.h"
#include "game/core/FieldSpot.h"
#include "game/core/GoalArea.h"
#include "game/core/GolfTee.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Raft.h"
#include "game/core/RaftManager.h"

using Engine::JsonValue;
using Engine::Vector3;

namespace {

// 4 MiB. Load compares the file's size with this before it reads anything into memory.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxMarkers = 1000;
constexpr int kMaxPieces = 10000;

const std::map<std::string, int>& SurfaceLayers() {
    // Built on the first call and shared afterwards. A surface name that is not a key here makes
    // the whole course fail, so a new surface needs an entry before content can use it.
    static const std::map<std::string, int> layers{
        {"fairway", FieldDefine::FAIRWAY}, {"rough", FieldDefine::ROUGH},
        {"road", FieldDefine::ROAD},       {"bunker", FieldDefine::BUNKER},
        {"grass", FieldDefine::GRASS},     {"leaf", FieldDefine::LEAF},
        {"asphalt", FieldDefine::ASPHALT}, {"fairway2", FieldDefine::FAIRWAY2},
        {"rock", FieldDefine::ROCK},
    };
    return layers;
}

// Reads members of one object, remembering what was wrong first.
class Reader {
public:
    // The string belongs to the caller and must outlive the reader. It also has to be empty at the
    // start, because ok() takes any text in it as a failure; Parse clears it first.
    explicit Reader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }
    void Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = path + " " + what;
    }

    // Refuses members the format does not know (they are usually typos).
    void OnlyKnown(const JsonValue& obj, const std::string& path,
                   std::initializer_list<const char*> known) {
        for (const auto& member : obj.Members()) {
            const std::string& key = member.first;
            // key is a std::string, so this compares text and not pointers.
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Fail(path, "has an unknown member '" + key + "'");
        }
    }
    const JsonValue* Required(const JsonValue& obj, const std::string& path, const char* key) {
        const JsonValue* v = obj.Find(key);
        // Failing does not stop the caller: it gets null back and has to test the pointer before
        // using it.
        if (!v) Fail(path, std::string("is missing '") + key + "'");
        return v;
    }
    std::string String(const JsonValue& obj, const std::string& path, const char* key) {
        const JsonValue* v = Required(obj, path, key);
        if (!v) return {};
        if (!v->IsString() || v->StringRef().empty()) {
            Fail(path + "." + key, "must be a non-empty string");
            return {};
        }
        return v->StringRef();
    }
    float Number(const JsonValue& v, const std::string& path) {
        std::optional<double> d = v.TryDouble();
        // Besides non-numbers this refuses infinities, NaN and magnitudes above one million, so
        // the narrowing to float below cannot overflow. The zero returned on failure is only a
        // filler, and callers test ok() before judging the value.
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e6) {
            Fail(path, "must be a number");
            return 0;
        }
        return static_cast<float>(*d);
    }
    float OptionalNumber(const JsonValue& obj, const std::string& path, const char* key,
                         float def) {
        const JsonValue* v = obj.Find(key);
        // Only a missing member takes the default. One that is present with the wrong type is a
        // failure, so a mistake in the content does not quietly turn into the default.
        return v ? Number(*v, path + "." + key) : def;
    }
    bool OptionalBool(const JsonValue& obj, const std::string& path, const char* key, bool def) {
        const JsonValue* v = obj.Find(key);
        if (!v) return def;
        if (!v->IsBool()) {
            Fail(path + "." + key, "must be true or false");
            return def;
        }
        return v->AsBool();
    }
    Vector3 Vec3(const JsonValue& v, const std::string& path) {
        if (!v.IsArray() || v.Size() != 3) {
            Fail(path, "must be an array of three numbers");
            return {};
        }
        // The three components share one path, so a message names the vector and not the component
        // that was wrong.
        return {Number(v[0], path), Number(v[1], path), Number(v[2], path)};
    }
    Vector3 Vec3(const JsonValue& obj, const std::string& path, const char* key) {
        const JsonValue* v = Required(obj, path, key);
        return v ? Vec3(*v, path + "." + key) : Vector3{};
    }
    CourseData::Pose Pose(const JsonValue& obj, const std::string& path, const char* key) {
        const JsonValue* v = Required(obj, path, key);
        if (!v) return {};
        std::string p = path + "." + key;
        if (!v->IsObject()) {
            Fail(p, "must be an object with a position");
            return {};
        }
        OnlyKnown(*v, p, {"position", "rotationY"});
        // Braces evaluate from left to right, so the position is read first, and its error wins if
        // both members are bad.
        return {Vec3(*v, p, "position"), OptionalNumber(*v, p, "rotationY", 0)};
    }
    const JsonValue* Array(const JsonValue& obj, const std::string& path, const char* key,
                           bool required) {
        // Null has two meanings for the caller: an optional array that is absent, which is fine,
        // or a failure already recorded in the reader. Testing the pointer covers both, and ok()
        // tells them apart.
        const JsonValue* v = required ? Required(obj, path, key) : obj.Find(key);
        if (v && !v->IsArray()) {
            Fail(path + "." + key, "must be an array");
            return nullptr;
        }
        return v;
    }

private:
    std::string& error_;
};

// Reads one list of boxes for three uses. With surfaces set, each piece names its surface, which
// decides the layer, and may ask to be a trigger. Otherwise the given layer applies to the whole
// list and those two members are refused as unknown.
void ReadPieces(Reader& r, const JsonValue& root, const char* key, bool required, bool surfaces,
                int layer, std::vector<CourseData::Piece>& out) {
    const JsonValue* list = r.Array(root, "", key, required);
    if (!list) return;
    // These checks only record the failure; the loop's ok() test then keeps it from running, so an
    // oversized list is never walked.
    if (list->Size() > static_cast<size_t>(kMaxPieces)) r.Fail(key, "has too many pieces");
    if (required && list->Empty()) r.Fail(key, "must hold at least one piece");
    for (size_t i = 0; i < list->Size() && r.ok(); ++i) {
        // Gives messages an exact place, such as "surfaces[2].center".
        std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        const JsonValue& p = (*list)[i];
        if (!p.IsObject()) {
            r.Fail(path, "must be an object");
            return;
        }
        if (surfaces)
            r.OnlyKnown(p, path, {"name", "surface", "center", "size", "rotationY", "trigger"});
        else
            r.OnlyKnown(p, path, {"name", "center", "size", "rotationY"});
        CourseData::Piece piece;
        piece.name = r.String(p, path, "name");
        piece.layer = layer;
        if (surfaces) {
            std::string surface = r.String(p, path, "surface");
            auto it = SurfaceLayers().find(surface);
            if (it == SurfaceLayers().end() && r.ok())
                r.Fail(path + ".surface", "names no known surface: '" + surface + "'");
            else if (it != SurfaceLayers().end())
                piece.layer = it->second;
            piece.trigger = r.OptionalBool(p, path, "trigger", false);
        } else {
            // Water and out-of-bounds pieces have no say in this: they are triggers in every case.
            piece.trigger = true;
        }
        piece.center = r.Vec3(p, path, "center");
        piece.size = r.Vec3(p, path, "size");
        if (r.ok() && !(piece.size.x > 0 && piece.size.y > 0 && piece.size.z > 0))
            r.Fail(path + ".size", "must be positive in every axis");
        piece.rotationY = r.OptionalNumber(p, path, "rotationY", 0);
        out.push_back(std::move(piece));
    }
}

// Fills the tee's distance markers from either a row description or an explicit list. The row form
// is laid out from out.respawn, so the respawn pose must have been read before this is called.
void ReadMarkers(Reader& r, const JsonValue& tee, const std::string& path, CourseData::Tee& out) {
    const JsonValue* m = r.Required(tee, path, "markers");
    if (!m) return;
    std::string p = path + ".markers";
    if (m->IsObject()) {
        // A row along the course line, from the tee: {"from", "to", "every"}.
        r.OnlyKnown(*m, p, {"from", "to", "every"});
        float from = r.Number(m->Get("from"), p + ".from");
        float to = r.Number(m->Get("to"), p + ".to");
        float every = r.Number(m->Get("every"), p + ".every");
        if (!r.ok()) return;
        // The row ends at 'to' within a small tolerance; the count includes it, so a
        // tiny step cannot slip past the limit and fill memory.
        constexpr double kTolerance = 1e-3;
        // From 50 to 200 every 50 gives floor(150.001 / 50) + 1 = 4 markers. The tolerance matters
        // for steps that float cannot hold exactly: 0 to 1 every 0.1 would come out just under 10
        // and lose its last marker, but gives 11 with it. A step of zero or below, or a reversed
        // row, yields 0 and is refused next.
        const double count =
            every > 0 && to >= from ? std::floor((double{to} - from + kTolerance) / every) + 1 : 0;
        // The limit is tested while the count is still a double, because converting a value too
        // large for int would be undefined.
        if (!(count >= 1 && count <= kMaxMarkers)) {
            r.Fail(p, "must run from 'from' up to 'to' in positive steps of 'every'");
            return;
        }
        Vector3 tee0 = out.respawn.position;
        for (int k = 0; k < static_cast<int>(count); ++k) {
            // Multiplying afresh for each marker keeps rounding errors from adding up along the
            // row.
            float yards = from + static_cast<float>(k) * every;
            // Markers lie at height 0 in line with the tee: with the tee at z = 2, the 50 yard
            // marker stands at z = 52.
            out.markers.push_back({yards, {tee0.x, 0, tee0.z + yards}});
        }
    } else if (m->IsArray()) {
        if (m->Size() > static_cast<size_t>(kMaxMarkers)) r.Fail(p, "has too many markers");
        for (size_t i = 0; i < m->Size() && r.ok(); ++i) {
            std::string mp = p + "[" + std::to_string(i) + "]";
            const JsonValue& e = (*m)[i];
            if (!e.IsObject()) {
                r.Fail(mp, "must be an object");
                return;
            }
            r.OnlyKnown(e, mp, {"yards", "at"});
            const JsonValue* yards = r.Required(e, mp, "yards");
            float y = yards ? r.Number(*yards, mp + ".yards") : 0;
            out.markers.push_back({y, r.Vec3(e, mp, "at")});
        }
    } else {
        r.Fail(p, "must be a row {\"from\",\"to\",\"every\"} or a list of markers");
        return;
    }
    if (r.ok() && out.markers.empty()) r.Fail(p, "must hold at least one marker");
    // Runs after both forms, since a row may start below zero just as a listed marker may hold a
    // negative value.
    for (const auto& marker : out.markers)
        if (r.ok() && marker.yards < 0) r.Fail(p, "must not hold negative yards");
}

std::string MarkerName(float yards) {
    // Whole distances get plain digits, so 150 becomes "150"; others go through the stream, so
    // 12.5 becomes "12.5". Build uses the result as the marker object's name.
    if (yards == std::floor(yards)) return std::to_string(static_cast<long long>(yards));
    std::ostringstream s;
    s << yards;
    return s.str();
}

// Creates an object with a pose relative to its parent. Build relies on this: the course data is
// used unchanged, and turning the root turns everything placed below it.
Engine::GameObject* Child(Engine::World& world, Engine::GameObject* parent, const std::string& name,
                          Vector3 localPosition, float rotationY = 0,
                          const std::string& tag = "Untagged") {
    Engine::GameObject* g = world.CreateGameObject(name, parent);
    g->tag = tag;
    g->transform().SetLocalPosition(localPosition);
    g->transform().SetLocalRotation(Engine::Quaternion::Euler(0, rotationY, 0));
    return g;
}

void BuildPieces(Engine::World& world, Engine::GameObject* group,
                 const std::vector<CourseData::Piece>& pieces, const std::string& tag) {
    for (const auto& p : pieces) {
        Engine::GameObject* g = Child(world, group, p.name, p.center, p.rotationY, tag);
        // The layer carries the surface kind from the course file onto the collider's object; the
        // tag, shared by the whole group, marks areas such as out of bounds.
        g->layer = p.layer;
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetSize(p.size);
        box->SetIsTrigger(p.trigger);
    }
}

// ---- props -----------------------------------------------------------------------

constexpr int kMaxRaftsPerLane = 100;
constexpr int kMaxLanes = 32;
constexpr int kMaxPathPoints = 1000;

int Integer(Reader& r, const JsonValue& v, const std::string& path, int lo, int hi) {
    // Fractions such as 1.5 are refused instead of being cut off, and the range is checked in 64
    // bits before narrowing to int. A failure returns lo, which is at least a value within the
    // range.
    std::optional<int64_t> i = v.IsInteger() ? v.TryInt64() : std::nullopt;
    if (!i || *i < lo || *i > hi) {
        r.Fail(path,
               "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return lo;
    }
    return static_cast<int>(*i);
}

// A [min, max) pair of whole numbers with min < max.
std::pair<int, int> IntRange(Reader& r, const JsonValue& obj, const std::string& path,
                             const char* key) {
    const JsonValue* v = r.Required(obj, path, key);
    std::string p = path + "." + key;
    if (!v) return {0, 0};
    if (!v->IsArray() || v->Size() != 2) {
        r.Fail(p, "must be [min, max] of two whole numbers");
        return {0, 0};
    }
    int lo = Integer(r, (*v)[0], p, 0, 100000), hi = Integer(r, (*v)[1], p, 0, 100000);
    // Since max is excluded, [3, 4] can only yield 3, and [3, 3] would leave nothing to choose
    // from.
    if (r.ok() && lo >= hi) r.Fail(p, "must have min below max (max is not reached)");
    return {lo, hi};
}

int SurfaceLayer(Reader& r, const JsonValue& obj, const std::string& path) {
    std::string surface = r.String(obj, path, "surface");
    auto it = SurfaceLayers().find(surface);
    if (it == SurfaceLayers().end()) {
        // An empty or missing name was already reported by String, so only a real but unknown name
        // gets this message. Layer 0 is returned as a filler in both cases.
        if (r.ok()) r.Fail(path + ".surface", "names no known surface: '" + surface + "'");
        return 0;
    }
    return it->second;
}

const JsonValue* Section(Reader& r, const JsonValue& root, const char* key) {
    const JsonValue* v = root.Find(key);
    // An absent section is no error and also gives null. The section readers therefore leave
    // quietly on null, and they leave as well if an earlier part of the course has failed.
    if (v && !v->IsObject()) {
        r.Fail(key, "must be an object");
        return nullptr;
    }
    return v;
}

// Reads the raft section into a local value and hands it to props only if everything held. The
// order counts: the finish points bound the lanes' spawn points, and the templates must be known
// by name before a lane can refer to them.
void ReadRafts(Reader& r, const JsonValue& root, bool alongX, CourseProps& props) {
    const JsonValue* s = Section(r, root, "rafts");
    if (!s || !r.ok()) return;
    const std::string path = "rafts";
    // Rafts drift along world x, across a course that runs along +z.
    if (alongX) r.Fail(path, "need a course along \"+z\" (rafts drift along the world x axis)");
    r.OnlyKnown(*s, path, {"leftFinish", "rightFinish", "raftsPerLane", "templates", "lanes"});
    CourseProps::Rafts rafts;
    rafts.leftFinish = r.Vec3(*s, path, "leftFinish");
    rafts.rightFinish = r.Vec3(*s, path, "rightFinish");
    // Lanes are checked against the span between these two points, so left has to be truly smaller
    // than right.
    if (r.ok() && !(rafts.leftFinish.x < rafts.rightFinish.x))
        r.Fail(path + ".rightFinish", "must lie at a greater x than leftFinish");
    if (const JsonValue* n = s->Find("raftsPerLane"))
        rafts.raftsPerLane = Integer(r, *n, path + ".raftsPerLane", 0, kMaxRaftsPerLane);

    // Maps a template's name to its index in rafts.templates, so lanes can store a number instead
    // of a name.
    std::map<std::string, int> byName;
    const JsonValue* templates = r.Array(*s, path, "templates", true);
    if (templates && templates->Empty()) r.Fail(path + ".templates", "must hold at least one raft");
    for (size_t i = 0; templates && i < templates->Size() && r.ok(); ++i) {
        std::string p = path + ".templates[" + std::to_string(i) + "]";
        const JsonValue& t = (*templates)[i];
        if (!t.IsObject()) {
            r.Fail(p, "must be an object");
            break;
        }
        r.OnlyKnown(t, p, {"name", "surface", "size"});
        CourseProps::RaftTemplate raft;
        raft.name = r.String(t, p, "name");
        // emplace refuses a key that is already there, which makes the duplicate check and the
        // insertion one step. The loop index is also the template's final position, because each
        // pass that reaches the end appends exactly one.
        if (r.ok() && !byName.emplace(raft.name, static_cast<int>(i)).second)
            r.Fail(p + ".name", "repeats the raft '" + raft.name + "'");
        raft.layer = SurfaceLayer(r, t, p);
        raft.size = r.Vec3(t, p, "size");
        if (r.ok() && !(raft.size.x > 0 && raft.size.y > 0 && raft.size.z > 0))
            r.Fail(p + ".size", "must be positive in every axis");
        rafts.templates.push_back(std::move(raft));
    }

    const JsonValue* lanes = r.Array(*s, path, "lanes", true);
    if (lanes && lanes->Empty()) r.Fail(path + ".lanes", "must hold at least one lane");
    if (lanes && lanes->Size() > static_cast<size_t>(kMaxLanes))
        r.Fail(path + ".lanes", "has too many lanes");
    for (size_t i = 0; lanes && i < lanes->Size() && r.ok(); ++i) {
        std::string p = path + ".lanes[" + std::to_string(i) + "]";
        const JsonValue& l = (*lanes)[i];
        if (!l.IsObject()) {
            r.Fail(p, "must be an object");
            break;
        }
        r.OnlyKnown(l, p, {"spawnPoint", "direction", "speed", "gap", "interval", "rafts"});
        CourseProps::Lane lane;
        lane.spawnPoint = r.Vec3(l, p, "spawnPoint");
        // A raft may start on either finish point or between them. The ok() test avoids comparing
        // the zeros that a failed read leaves behind.
        if (r.ok() &&
            (lane.spawnPoint.x < rafts.leftFinish.x || lane.spawnPoint.x > rafts.rightFinish.x))
            r.Fail(p + ".spawnPoint", "must lie between the finish points in x");
        if (const JsonValue* d = r.Required(l, p, "direction")) {
            int dir = Integer(r, *d, p + ".direction", -1, 1);
            // The range -1 to 1 lets zero through, which would give a lane without a direction, so
            // it is ruled out separately.
            if (r.ok() && dir == 0) r.Fail(p + ".direction", "must be 1 or -1");
            lane.direction = static_cast<float>(dir);
        }
        // Both pairs are half-open ranges of whole numbers: the minimum can occur, the maximum is
        // not reached.
        std::tie(lane.minSpeed, lane.maxSpeed) = IntRange(r, l, p, "speed");
        std::tie(lane.minGap, lane.maxGap) = IntRange(r, l, p, "gap");
        if (const JsonValue* iv = r.Required(l, p, "interval")) {
            lane.interval = r.Number(*iv, p + ".interval");
            if (r.ok() && !(lane.interval > 0)) r.Fail(p + ".interval", "must be positive");
        }
        const JsonValue* list = r.Array(l, p, "rafts", true);
        if (list && list->Empty()) r.Fail(p + ".rafts", "must name at least one raft");
        for (size_t k = 0; list && k < list->Size() && r.ok(); ++k) {
            std::string rp = p + ".rafts[" + std::to_string(k) + "]";
            const JsonValue& e = (*list)[k];
            if (!e.IsObject()) {
                r.Fail(rp, "must be an object");
                break;
            }
            r.OnlyKnown(e, rp, {"template", "weight"});
            std::string name = r.String(e, rp, "template");
            auto it = byName.find(name);
            if (r.ok() && it == byName.end())
                r.Fail(rp + ".template", "names no raft template: '" + name + "'");
            CourseProps::LaneRaft raft;
            // An unknown name has already failed the course; index 0 merely avoids dereferencing
            // the end iterator.
            raft.templateIndex = it == byName.end() ? 0 : it->second;
            raft.weight = r.OptionalNumber(e, rp, "weight", 1);
            if (r.ok() && !(raft.weight > 0)) r.Fail(rp + ".weight", "must be positive");
            lane.rafts.push_back(raft);
        }
        rafts.lanes.push_back(std::move(lane));
    }
    // Nothing is stored after a failure, so props never holds a half-read raft section.
    if (r.ok()) props.rafts = std::move(rafts);
}

void ReadBalloon(Reader& r, const JsonValue& root, CourseProps& props) {
    const JsonValue* s = Section(r, root, "balloon");
    if (!s || !r.ok()) return;
    const std::string path = "balloon";
    r.OnlyKnown(*s, path, {"radius", "speed", "duration", "paths"});
    CourseProps::Balloon balloon;
    // The struct's own initial values serve as the defaults, so each of them is defined in one
    // place only.
    balloon.radius = r.OptionalNumber(*s, path, "radius", balloon.radius);
    balloon.speed = r.OptionalNumber(*s, path, "speed", balloon.speed);
    balloon.duration = r.OptionalNumber(*s, path, "duration", balloon.duration);
    if (r.ok() && !(balloon.radius > 0)) r.Fail(path + ".radius", "must be positive");
    if (r.ok() && !(balloon.duration > 0)) r.Fail(path + ".duration", "must be positive");
    const JsonValue* paths = r.Array(*s, path, "paths", true);
    if (paths && paths->Empty()) r.Fail(path + ".paths", "must hold at least one path");
    for (size_t i = 0; paths && i < paths->Size() && r.ok(); ++i) {
        std::string p = path + ".paths[" + std::to_string(i) + "]";
        const JsonValue& e = (*paths)[i];
        if (!e.IsObject()) {
            r.Fail(p, "must be an object");
            break;
        }
        r.OnlyKnown(e, p, {"points", "loop", "moveDirection"});
        CourseProps::BalloonPathData data;
        const JsonValue* points = r.Array(e, p, "points", true);
        size_t n = points ? points->Size() : 0;
        // Neighbouring segments share a curve point, so 4, 7 and 10 points pass, while 8 leaves a
        // remainder of 1 and fails. The test for fewer than 4 has to come first: a single point
        // would pass the remainder test, and with none the unsigned n - 1 would wrap around.
        if (points && (n < 4 || (n - 1) % 3 != 0 || n > static_cast<size_t>(kMaxPathPoints)))
            r.Fail(p + ".points",
                   "must hold 3k + 1 points (at least 4): curve points with two "
                   "handles between each pair");
        for (size_t k = 0; points && k < n && r.ok(); ++k)
            data.points.push_back(r.Vec3((*points)[k], p + ".points[" + std::to_string(k) + "]"));
        // An omitted loop means false here, although BalloonPath itself starts with true.
        // BuildBalloon therefore copies the value for each path.
        data.loop = r.OptionalBool(e, p, "loop", false);
        if (const JsonValue* d = e.Find("moveDirection")) {
            data.moveDirection = Integer(r, *d, p + ".moveDirection", -1, 1);
            // As with raft lanes, zero lies inside the accepted range but would leave the balloon
            // standing still.
            if (r.ok() && data.moveDirection == 0) r.Fail(p + ".moveDirection", "must be 1 or -1");
        }
        balloon.paths.push_back(std::move(data));
    }
    if (r.ok()) props.balloon = std::move(balloon);
}

void ReadGoalArea(Reader& r, const JsonValue& root, CourseProps& props) {
    const JsonValue* s = Section(r, root, "goalArea");
    if (!s || !r.ok()) return;
    const std::string path = "goalArea";
    r.OnlyKnown(
        *s, path,
        {"center", "size", "rotationY", "surface", "playEffectSound", "keepConfettiPosition"});
    CourseProps::GoalArea goal;
    goal.center = r.Vec3(*s, path, "center");
    goal.size = r.Vec3(*s, path, "size");
    if (r.ok() && !(goal.size.x > 0 && goal.size.y > 0 && goal.size.z > 0))
        r.Fail(path + ".size", "must be positive in every axis");
    goal.rotationY = r.OptionalNumber(*s, path, "rotationY", 0);
    // Without a surface the goal area keeps the layer the struct starts with.
    if (s->Has("surface")) goal.layer = SurfaceLayer(r, *s, path);
    goal.playEffectSound = r.OptionalBool(*s, path, "playEffectSound", true);
    goal.keepConfettiPosition = r.OptionalBool(*s, path, "keepConfettiPosition", false);
    if (r.ok()) props.goalArea = goal;
}

// Effects are plain objects switched on and off; their looks are render content.
Engine::GameObject* Effect(Engine::World& world, Engine::GameObject* parent,
                           const std::string& name, Vector3 localPosition, bool active) {
    Engine::GameObject* g = Child(world, parent, name, localPosition);
    g->SetActive(active);
    return g;
}

// Creates switched-off raft templates and then a manager that refers to them. The templates go
// first because the lanes' raft lists hold pointers to them.
void BuildRafts(Engine::World& world, Engine::GameObject* root, const CourseProps::Rafts& rafts) {
    // Templates stay switched off; the manager clones its pools from them.
    Engine::GameObject* group = Child(world, root, "RaftTemplates", {});
    group->SetActive(false);
    int mask = 0;
    // Collects the layers of all templates before any raft is built, so that each raft gets the
    // same complete mask and not only the layers seen so far.
    for (const auto& t : rafts.templates) mask |= Engine::Physics::LayerBit(t.layer);
    std::vector<Raft*> templates;
    for (const auto& t : rafts.templates) {
        Engine::GameObject* g = Child(world, group, t.name, {}, 0, "Raft");
        g->layer = t.layer;
        g->AddComponent<Engine::BoxCollider>()->SetSize(t.size);
        auto* raft = g->AddComponent<Raft>();
        raft->m_LayerMask = mask;
        templates.push_back(raft);
    }

    Engine::GameObject* managerObject = Child(world, root, "RaftManager", {});
    // Switched off while its fields are being filled, so the manager does not start with missing
    // lanes or finish points; the last line of this function switches it on.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Vantor::RaftManager>();
    manager->spawnRaftNum = rafts.raftsPerLane;
    // The finish and spawn points hang below the manager, which sits at the root's origin, so
    // their course coordinates can be used as local positions.
    manager->leftFinishPoint = Child(world, managerObject, "LeftFinishPoint", rafts.leftFinish);
    manager->rightFinishPoint = Child(world, managerObject, "RightFinishPoint", rafts.rightFinish);
    for (size_t i = 0; i < rafts.lanes.size(); ++i) {
        const auto& lane = rafts.lanes[i];
        Vantor::RaftManager::SpawnInfo info;
        info.spawnPoint =
            Child(world, managerObject, "SpawnPoint" + std::to_string(i), lane.spawnPoint);
        // templateIndex is valid here because the pointer list was filled in the same order as the
        // data that ReadRafts numbered.
        for (const auto& r : lane.rafts)
            info.raftInfoList.push_back({templates[r.templateIndex], r.weight});
        info.minSpeed = lane.minSpeed;
        info.maxSpeed = lane.maxSpeed;
        info.movementDirection = lane.direction;
        info.minDistanceInterval = lane.minGap;
        info.maxDistanceInterval = lane.maxGap;
        info.spawnTimeInterval = lane.interval;
        manager->spawnInfoList.push_back(std::move(info));
    }
    managerObject->SetActive(true);
}

void BuildBalloon(Engine::World& world, Engine::GameObject* root,
                  const CourseProps::Balloon& balloon) {
    // The paths turn with the course; the balloon itself sits at the top of
    // the scene, where its local position is the world point of its path.
    Engine::GameObject* group = Child(world, root, "BalloonPaths", {});
    Engine::GameObject* confetti = world.CreateGameObject("BalloonConfetti");
    confetti->SetActive(false);
    Engine::GameObject* g = world.CreateGameObject("Balloon");
    g->tag = "Balloon";
    // Off until the collider, the settings and the path list are complete, since BalloonControl
    // picks a path from that list when it starts.
    g->SetActive(false);
    auto* sphere = g->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(balloon.radius);
    sphere->SetIsTrigger(true);
    auto* control = g->AddComponent<Vantor::BalloonControl>();
    control->speed = balloon.speed;
    control->duration = balloon.duration;
    control->confettiEffect = confetti;
    for (size_t i = 0; i < balloon.paths.size(); ++i) {
        auto* path =
            Child(world, group, "Path" + std::to_string(i), {})->AddComponent<BalloonPath>();
        path->points = balloon.paths[i].points;
        path->loop = balloon.paths[i].loop;
        path->moveDirection = balloon.paths[i].moveDirection;
        control->pathList.emplace_back(path);
    }
    // Gives the balloon a sensible place on the first path for the time before its first update
    // moves it. The world position is right here, because GetPoint returns a world point.
    if (!control->pathList.empty()) g->transform().SetPosition(control->pathList[0]->GetPoint(0));
    g->SetActive(true);
}

void BuildGoalArea(Engine::World& world, Engine::GameObject* root,
                   const CourseProps::GoalArea& goal) {
    // The goal box takes its pose in course coordinates. The effects below are its children and so
    // move and turn with it.
    Engine::GameObject* g = Child(world, root, "GoalArea", goal.center, goal.rotationY, "GoalArea");
    g->layer = goal.layer;
    auto* box = g->AddComponent<Engine::BoxCollider>();
    box->SetSize(goal.size);
    box->SetIsTrigger(true);
    auto* area = g->AddComponent<GoalArea>();
    area->isPlayEffectSound = goal.playEffectSound;
    area->isNotConfettiEffectPosition = goal.keepConfettiPosition;
    // Only the floating coin is visible from the start. It hovers at the box's full height, while
    // the confetti sits 3 above half the height: a box 4 high puts it at 5.
    area->fieldAroundEffect = Effect(world, g, "FieldAroundEffect", {}, false);
    area->floatingCoinEffect = Effect(world, g, "FloatingCoinEffect", {0, goal.size.y, 0}, true);
    area->confettiEffect =
        Effect(world, g, "ConfettiEffect", {0, goal.size.y * 0.5f + 3, 0}, false);
}

}  // namespace

// Checks the text and converts it, without touching any world. On failure the result is empty and
// error holds the first problem, with the path of the member at fault; on success error is empty.
std::optional<CourseData> CourseLoader::Parse(std::string_view text, std::string& error) {
    error.clear();
    // Kept apart from error, since the reader would take any text in that string as a failed
    // course.
    std::string parseError;
    std::optional<JsonValue> doc = JsonValue::Parse(text, &parseError);
    if (!doc) {
        error = "is not JSON (" + parseError + ")";
        return std::nullopt;
    }
    if (!doc->IsObject()) {
        error = "must hold one JSON object";
        return std::nullopt;
    }
    Reader r(error);
    const JsonValue& root = *doc;
    r.OnlyKnown(root, "the course",
                {"format", "version", "scene", "direction", "surfaces", "water", "outOfBounds",
                 "tees", "golfTeeModels", "rafts", "balloon", "goalArea"});
    if (root.Get("format").AsString() != "course") r.Fail("format", "must be \"course\"");
    // An optional without a value is unequal to 1, so a version that yields no integer is refused
    // too.
    if (root.Get("version").TryInt64() != std::optional<int64_t>(1)) r.Fail("version", "must be 1");
    CourseData course;
    course.scene = r.String(root, "the course", "scene");
    std::string direction = r.String(root, "the course", "direction");
    if (r.ok() && direction != "+z" && direction != "+x")
        r.Fail("direction", "must be \"+z\" or \"+x\"");
    // Set before the props are read, because ReadRafts refuses a course along +x.
    course.alongX = direction == "+x";

    // The layer of 0 is only a start value; each surface piece replaces it with the layer of its
    // named surface.
    ReadPieces(r, root, "surfaces", true, true, 0, course.surfaces);
    ReadPieces(r, root, "water", false, false, FieldDefine::WATER, course.water);
    // Out-of-bounds pieces share layer 0 and are told apart by the "OBArea" tag that Build gives
    // them.
    ReadPieces(r, root, "outOfBounds", false, false, 0, course.outOfBounds);

    const JsonValue* tees = r.Array(root, "", "tees", true);
    if (tees && tees->Empty()) r.Fail("tees", "must hold at least one tee set");
    std::set<std::string> names;
    for (size_t i = 0; tees && i < tees->Size() && r.ok(); ++i) {
        std::string path = "tees[" + std::to_string(i) + "]";
        const JsonValue& t = (*tees)[i];
        if (!t.IsObject()) {
            r.Fail(path, "must be an object");
            break;
        }
        r.OnlyKnown(t, path,
                    {"name", "usable", "respawn", "golfTeePosition", "cameraPoint", "fieldSpot",
                     "markers"});
        CourseData::Tee tee;
        tee.name = r.String(t, path, "name");
        // A set's name is also what the tee manager's list is filled with in Build, so two sets of
        // the same name could not be told apart.
        if (r.ok() && !names.insert(tee.name).second)
            r.Fail(path + ".name", "repeats the tee set '" + tee.name + "'");
        tee.usable = r.OptionalBool(t, path, "usable", true);
        tee.respawn = r.Pose(t, path, "respawn");
        tee.golfTeePosition = r.Vec3(t, path, "golfTeePosition");
        tee.cameraPoint = r.Pose(t, path, "cameraPoint");
        if (const JsonValue* spot = t.Find("fieldSpot"))
            tee.fieldSpot = r.Vec3(*spot, path + ".fieldSpot");
        // Comes after the respawn pose, from which a marker row is measured.
        if (r.ok()) ReadMarkers(r, t, path, tee);
        course.tees.push_back(std::move(tee));
    }

    if (const JsonValue* models = r.Array(root, "", "golfTeeModels", false)) {
        for (size_t i = 0; i < models->Size(); ++i) {
            const JsonValue& m = (*models)[i];
            if (!m.IsString() || m.StringRef().empty()) {
                r.Fail("golfTeeModels[" + std::to_string(i) + "]", "must be a non-empty string");
                break;
            }
            course.golfTeeModels.push_back(m.StringRef());
        }
    }
    // Leaves at least one model to build when the file names none. After a failed read it does no
    // harm, as the course is dropped below.
    if (course.golfTeeModels.empty()) course.golfTeeModels.push_back("BASIC");
    ReadRafts(r, root, course.alongX, course.props);
    ReadBalloon(r, root, course.props);
    ReadGoalArea(r, root, course.props);
    // The one place that decides on success: the readers above carry on with filler values after a
    // failure, and those must not leave this function.
    if (!r.ok()) return std::nullopt;
    return course;
}

// Reads one file and parses it. Whatever goes wrong, the message in error names the file, so a
// caller can log it as it stands.
std::optional<CourseData> CourseLoader::Load(const std::filesystem::path& file,
                                             std::string& error) {
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing.
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "course file '" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "course file '" + file.string() + "' is too large";
        return std::nullopt;
    }
    // Binary mode hands the bytes to the parser unchanged, without newline translation.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "course file '" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    std::optional<CourseData> course = Parse(text, error);
    if (!course) {
        // The old text is read before the assignment replaces it, so Parse's message ends up
        // behind the file name.
        error = "course file '" + file.string() + "': " + error;
        return std::nullopt;
    }
    course->source = file;
    return course;
}

// Creates the whole course below one root object and returns that root. The balloon, its confetti
// and the tee manager are exceptions that stand at the top of the scene. The data is only read, so
// the same course can be built again.
Engine::GameObject* CourseLoader::Build(Engine::World& world, const CourseData& course) {
    Engine::World::Scope scope(world);
    Engine::GameObject* root = world.CreateGameObject(course.scene);
    // Authored along +z; a course along +x is the same layout turned right.
    if (course.alongX) root->transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));

    BuildPieces(world, Child(world, root, "Surfaces", {}), course.surfaces, "Untagged");
    BuildPieces(world, Child(world, root, "Water", {}), course.water, "Untagged");
    BuildPieces(world, Child(world, root, "OutOfBounds", {}), course.outOfBounds, "OBArea");

    Engine::GameObject* teeGroup = Child(world, root, "Tees", {});
    std::vector<Engine::GameObject*> teeSets;
    for (const auto& tee : course.tees) {
        Engine::GameObject* set = Child(world, teeGroup, tee.name, {}, 0, "GolfTee");
        Child(world, set, "Respawn", tee.respawn.position, tee.respawn.rotationY, "Respawn");
        // The file gives this spot no rotation of its own, so it faces the same way as the respawn
        // pose.
        Child(world, set, "GolfTeePosition", tee.golfTeePosition, tee.respawn.rotationY,
              "GolfTeePosition");
        Child(world, set, "CameraPoint", tee.cameraPoint.position, tee.cameraPoint.rotationY,
              "CameraPoint");
        if (tee.fieldSpot)
            Child(world, set, "FieldSpot", *tee.fieldSpot)->AddComponent<Vantor::FieldSpot>();
        Engine::GameObject* guide = Child(world, set, "FieldGuide", {}, 0, "FieldGuide");
        for (const auto& m : tee.markers) {
            // Right axis across the course, up axis towards its far end.
            Engine::GameObject* marker = Child(world, guide, MarkerName(m.yards), m.position);
            marker->transform().SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
        }
        // An unusable set is still built and listed, only switched off, which keeps teeSets in
        // step with course.tees.
        set->SetActive(tee.usable);
        teeSets.push_back(set);
    }

    // Templates stay switched off; placed copies come to life.
    Engine::GameObject* models = Child(world, root, "GolfTeeModels", {});
    models->SetActive(false);
    std::vector<GolfTee*> templates;
    // The models' animator knows the shot flag; its clips are render content.
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorParameter shooting;
    shooting.name = "isShooting";
    controller->parameters.push_back(shooting);
    for (const auto& name : course.golfTeeModels) {
        Engine::GameObject* model = Child(world, models, name, {});
        model->AddComponent<Engine::Animator>()->controller = controller;
        auto* tee = model->AddComponent<GolfTee>();
        tee->name = name;
        templates.push_back(tee);
    }

    // The manager wakes once its tee list is filled.
    Engine::GameObject* managerObject = world.CreateGameObject("GolfTeeManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Vantor::GolfTeeManager>();
    // Both lists have the same order and length, so index i pairs a set's object with its name.
    for (size_t i = 0; i < teeSets.size(); ++i)
        manager->golfTeeList.push_back({teeSets[i], course.tees[i].name, false});
    for (GolfTee* t : templates) manager->teeInfoList.emplace_back(t);
    managerObject->SetActive(true);

    // The three props are optional sections; one that the file leaves out creates no objects at
    // all.
    if (course.props.rafts) BuildRafts(world, root, *course.props.rafts);
    if (course.props.balloon) BuildBalloon(world, root, *course.props.balloon);
    if (course.props.goalArea) BuildGoalArea(world, root, *course.props.goalArea);
    return root;
}

// Registers a scene for each usable course file in the "courses" folder and returns how many were
// registered. A bad file is logged and skipped, so it does not keep the others from loading.
int CourseLoader::RegisterAll(Engine::World& world, const std::filesystem::path& contentDir) {
    std::filesystem::path dir = contentDir / "courses";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Errors go to ec instead of being thrown: if the folder is missing the loop does not run, the
    // error is logged and the result is 0.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ".course.json" has 12 characters. Asking for more than 12 demands a name before the
        // suffix and keeps the subtraction below from wrapping.
        if (it->is_regular_file(ec) && name.size() > 12 &&
            name.compare(name.size() - 12, 12, ".course.json") == 0)
            files.push_back(it->path());
    }
    if (ec) world.log.Error("Courses folder '" + dir.string() + "' cannot be listed");
    // Directory order is unspecified. Sorting makes the outcome repeatable when two files name the
    // same scene: the first path in order gets it, and the later one is refused.
    std::sort(files.begin(), files.end());

    int registered = 0;
    for (const auto& file : files) {
        std::string error;
        std::optional<CourseData> course = Load(file, error);
        if (!course) {
            world.log.Error("Course refused: " + error);
            continue;
        }
        if (world.sceneManager().Has(course->scene)) {
            world.log.Error("Course refused: '" + file.string() + "' names the scene '" +
                            course->scene + "' that is registered already");
            continue;
        }
        // The callback outlives this loop, so it shares ownership of the data. The course stays
        // alive as long as the callback does, and opening the scene needs no second read of the
        // file.
        auto shared = std::make_shared<const CourseData>(std::move(*course));
        world.sceneManager().Register(
            shared->scene, [shared](Engine::World& w, Engine::Scene&) { Build(w, *shared); });
        ++registered;
    }
    return registered;
}

int CourseLoader::RegisterAll(Engine::World& world) {
    return RegisterAll(world, ContentRoot::Get(world));
}
