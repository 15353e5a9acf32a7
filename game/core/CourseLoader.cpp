#include "game/core/CourseLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/json/JsonValue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/World.h"
#include "game/core/ContentRoot.h"
#include "game/core/FieldDefine.h"
#include "game/core/FieldSpot.h"
#include "game/core/GolfTee.h"
#include "game/core/GolfTeeManager.h"

using Engine::JsonValue;
using Engine::Vector3;

namespace {

constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxMarkers = 1000;
constexpr int kMaxPieces = 10000;

const std::map<std::string, int>& SurfaceLayers() {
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
    explicit Reader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }
    void Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = path + " " + what;
    }

    // Refuses members the format does not know (they are usually typos).
    void OnlyKnown(const JsonValue& obj, const std::string& path,
                   std::initializer_list<const char*> known) {
        for (const auto& [key, value] : obj.Members()) {
            (void)value;
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Fail(path, "has an unknown member '" + key + "'");
        }
    }
    const JsonValue* Required(const JsonValue& obj, const std::string& path, const char* key) {
        const JsonValue* v = obj.Find(key);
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
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e6) {
            Fail(path, "must be a number");
            return 0;
        }
        return static_cast<float>(*d);
    }
    float OptionalNumber(const JsonValue& obj, const std::string& path, const char* key,
                         float def) {
        const JsonValue* v = obj.Find(key);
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
        return {Vec3(*v, p, "position"), OptionalNumber(*v, p, "rotationY", 0)};
    }
    const JsonValue* Array(const JsonValue& obj, const std::string& path, const char* key,
                           bool required) {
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

void ReadPieces(Reader& r, const JsonValue& root, const char* key, bool required, bool surfaces,
                int layer, std::vector<CourseData::Piece>& out) {
    const JsonValue* list = r.Array(root, "", key, required);
    if (!list) return;
    if (list->Size() > static_cast<size_t>(kMaxPieces)) r.Fail(key, "has too many pieces");
    if (required && list->Empty()) r.Fail(key, "must hold at least one piece");
    for (size_t i = 0; i < list->Size() && r.ok(); ++i) {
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
        if (!(every > 0) || to < from || (to - from) / every >= kMaxMarkers) {
            r.Fail(p, "must run from 'from' up to 'to' in positive steps of 'every'");
            return;
        }
        Vector3 tee0 = out.respawn.position;
        for (int k = 0; from + k * every <= to + 1e-3f; ++k) {
            float yards = from + k * every;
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
    for (const auto& marker : out.markers)
        if (r.ok() && marker.yards < 0) r.Fail(p, "must not hold negative yards");
}

std::string MarkerName(float yards) {
    if (yards == std::floor(yards)) return std::to_string(static_cast<long long>(yards));
    std::ostringstream s;
    s << yards;
    return s.str();
}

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
        g->layer = p.layer;
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetSize(p.size);
        box->SetIsTrigger(p.trigger);
    }
}

}  // namespace

std::optional<CourseData> CourseLoader::Parse(std::string_view text, std::string& error) {
    error.clear();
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
                 "tees", "golfTeeModels"});
    if (root.Get("format").AsString() != "course") r.Fail("format", "must be \"course\"");
    if (root.Get("version").TryInt64() != std::optional<int64_t>(1)) r.Fail("version", "must be 1");
    CourseData course;
    course.scene = r.String(root, "the course", "scene");
    std::string direction = r.String(root, "the course", "direction");
    if (r.ok() && direction != "+z" && direction != "+x")
        r.Fail("direction", "must be \"+z\" or \"+x\"");
    course.alongX = direction == "+x";

    ReadPieces(r, root, "surfaces", true, true, 0, course.surfaces);
    ReadPieces(r, root, "water", false, false, FieldDefine::WATER, course.water);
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
        if (r.ok() && !names.insert(tee.name).second)
            r.Fail(path + ".name", "repeats the tee set '" + tee.name + "'");
        tee.usable = r.OptionalBool(t, path, "usable", true);
        tee.respawn = r.Pose(t, path, "respawn");
        tee.golfTeePosition = r.Vec3(t, path, "golfTeePosition");
        tee.cameraPoint = r.Pose(t, path, "cameraPoint");
        if (const JsonValue* spot = t.Find("fieldSpot"))
            tee.fieldSpot = r.Vec3(*spot, path + ".fieldSpot");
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
    if (course.golfTeeModels.empty()) course.golfTeeModels.push_back("BASIC");
    if (!r.ok()) return std::nullopt;
    return course;
}

std::optional<CourseData> CourseLoader::Load(const std::filesystem::path& file,
                                             std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "course file '" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "course file '" + file.string() + "' is too large";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "course file '" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    std::optional<CourseData> course = Parse(text, error);
    if (!course) {
        error = "course file '" + file.string() + "': " + error;
        return std::nullopt;
    }
    course->source = file;
    return course;
}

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
    for (size_t i = 0; i < teeSets.size(); ++i)
        manager->golfTeeList.push_back({teeSets[i], course.tees[i].name, false});
    for (GolfTee* t : templates) manager->teeInfoList.emplace_back(t);
    managerObject->SetActive(true);
    return root;
}

int CourseLoader::RegisterAll(Engine::World& world, const std::filesystem::path& contentDir) {
    std::filesystem::path dir = contentDir / "courses";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.size() > 12 &&
            name.compare(name.size() - 12, 12, ".course.json") == 0)
            files.push_back(it->path());
    }
    if (ec) world.log.Error("Courses folder '" + dir.string() + "' cannot be listed");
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
