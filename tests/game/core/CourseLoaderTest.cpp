/*
 * Checks the course files against the map records, the scenes built from them, and the refusal of
 * bad files. A course is parsed from JSON, registered under its scene name and then loaded as a
 * scene, which creates the surfaces, the water and out-of-bounds triggers and the tee sets.
 * CourseScene runs those stages in order, and the tests probe the result with rays and dropped
 * balls. The refusal tests use edited copies of a good course or a folder of their own. The other
 * tests read the real content, so a change to a course can call for new numbers here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <set>

#include "engine/json/JsonValue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Collision.h"
#include "game/core/CourseLoader.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfTeeManager.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;

namespace {

// Read as binary so that the text matches the file byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads one course scene of the content folder.
struct CourseScene : CoreTestWorld {
    // Registration comes first, because the scene is loaded by a name that only registering makes
    // known. The step afterwards gives the loaded scene one update before a test looks at it.
    explicit CourseScene(const std::string& scene) {
        registered = CourseLoader::RegisterAll(world);
        world.sceneManager().LoadScene(scene);
        world.Step(0.02f);
    }
    int registered = 0;
    // Layer of the first solid surface below a point, or -1 if there is none. The ray starts 50
    // above and is 100 long, so it finds ground down to 50 below the point. Triggers are ignored,
    // otherwise water and out-of-bounds volumes could hide the ground.
    int LayerBelow(Vector3 at) {
        RaycastHit hit;
        return Physics::Raycast(at + Vector3(0, 50, 0), Vector3::down(), hit, 100.f,
                                Physics::AllLayers, QueryTriggerInteraction::Ignore)
                   ? hit.layer
                   : -1;
    }
};

// Records what a dropped ball meets. Only the first solid contact is kept, with -1 meaning none
// yet, so later bounces onto another surface do not change the result. Triggers are all listed in
// the order they are entered.
class Landing : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        if (firstLayer < 0) firstLayer = c.layer;
    }
    void OnTriggerEnter(Collider& other) override {
        // Tag and layer are joined into one text such as "OBArea/0", so one comparison checks
        // both.
        triggers.push_back(other.gameObject().tag + "/" + std::to_string(other.gameObject().layer));
    }
    int firstLayer = -1;
    std::vector<std::string> triggers;
};

GameObject* DropBall(World& world, Vector3 at, Vector3 velocity = {}) {
    GameObject* g = world.CreateGameObject("Ball");
    g->tag = "Ball";
    g->transform().SetPosition(at);
    g->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* rb = g->AddComponent<Rigidbody>();
    // A fast ball could otherwise skip thin colliders between two steps: at 70 units per second, a
    // step of 0.02 seconds covers 1.4 units, fourteen times the ball's radius.
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb->SetVelocity(velocity);
    g->AddComponent<Landing>();
    return g;
}

}  // namespace

TEST(CourseContent, EveryMapRecordHasACourseWithATeeSetOfItsName) {
    CoreTestWorld t;
    EXPECT_EQ(CourseLoader::RegisterAll(t.world), 15);
    EXPECT_FALSE(t.world.log.Contains("refused"));
    auto* setting = SingletonComponent<Vantor::GameSetting>::Instance();
    ASSERT_EQ(setting->mapInfoList.size(), 11u);
    ASSERT_EQ(setting->singleMapInfoList.size(), 5u);
    // A set, so a map named in both lists is checked only once.
    std::set<std::string> maps;
    for (auto* list : {&setting->mapInfoList, &setting->singleMapInfoList})
        for (auto& m : *list)
            if (m.mapName != "Tutorial") maps.insert(m.mapName);  // plays on EasyWarmUp
    for (const std::string& map : maps) {
        std::string error;
        auto course =
            CourseLoader::Load(SourceContent() / "courses" / (map + ".course.json"), error);
        ASSERT_TRUE(course) << error;
        // The suffix is part of the contract: scenes are found by map name plus "_00", while the
        // tee set below bears the plain map name.
        EXPECT_EQ(course->scene, map + "_00");
        EXPECT_TRUE(t.world.sceneManager().Has(course->scene));
        ASSERT_EQ(course->tees.size(), 1u);
        EXPECT_EQ(course->tees[0].name, map);
        // Markers every 50 yards, from 50.
        ASSERT_GE(course->tees[0].markers.size(), 10u) << map;
        // Index 0 must be 50 and index 9 must be 500, so a gap or a wrong order fails. With at
        // least ten markers the row reaches 500 yards or more.
        for (size_t i = 0; i < course->tees[0].markers.size(); ++i)
            EXPECT_EQ(course->tees[0].markers[i].yards, 50.f * (i + 1));
    }
}

TEST(CourseContent, ACourseBuildsItsSurfacesTriggersAndTeeSet) {
    struct Case {
        const char* scene;
        bool alongX;
        bool water;
    };
    // Covers courses along z and along x, with and without water. DesertHighway_00 is the
    // exception in its surfaces, with road in the centre and asphalt beside it.
    for (Case c : {Case{"PracticeRange_00", false, false}, Case{"MiddleWater_00", false, true},
                   Case{"CrossTheRiver_00", false, true}, Case{"PalmPoint_00", true, false},
                   Case{"DesertHighway_00", true, false}}) {
        CourseScene s(c.scene);
        ASSERT_EQ(s.world.sceneManager().GetActiveScene().name(), c.scene);
        Vector3 along = c.alongX ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
        // Points to the right of the direction of play, which is +x for a course along z and -z
        // for a course along x.
        Vector3 across = c.alongX ? Vector3(0, 0, -1) : Vector3(1, 0, 0);
        int centre =
            std::string(c.scene) == "DesertHighway_00" ? FieldDefine::ROAD : FieldDefine::FAIRWAY;
        EXPECT_EQ(s.LayerBelow(along * 100), centre) << c.scene;
        // 22 units to the side is already off the centre strip, so the ray has to find the surface
        // next to it.
        EXPECT_EQ(
            s.LayerBelow(along * 100 + across * 22),
            std::string(c.scene) == "DesertHighway_00" ? FieldDefine::ASPHALT : FieldDefine::ROUGH)
            << c.scene;
        EXPECT_EQ(s.LayerBelow({0, 0, 0}), FieldDefine::GRASS) << c.scene;  // the tee ground

        auto ob = s.world.FindGameObjectsWithTag("OBArea");
        EXPECT_EQ(ob.size(), 4u) << c.scene;
        // As triggers they report the ball without stopping it.
        for (GameObject* g : ob) EXPECT_TRUE(g->GetComponent<Collider>()->isTrigger());
        bool hasWater = false;
        s.world.VisitObjects([&](GameObject& g) {
            // An object on the water layer counts only if it has a collider, and each such
            // collider has to be a trigger.
            if (g.layer == FieldDefine::WATER && g.GetComponent<Collider>()) {
                hasWater = true;
                EXPECT_TRUE(g.GetComponent<Collider>()->isTrigger());
            }
            return true;
        });
        EXPECT_EQ(hasWater, c.water) << c.scene;

        // The tee manager found its sets, all switched off until a game picks one.
        auto* tees = Vantor::GolfTeeManager::InstanceOrNull();
        ASSERT_NE(tees, nullptr);
        ASSERT_EQ(tees->MaxTeeNum(), 1);
        EXPECT_TRUE(tees->golfTeeList[0].IsUsable);
        EXPECT_FALSE(tees->golfTeeList[0].teeObj->activeSelf());
        // Cuts off the three characters of "_00": "PalmPoint_00" becomes "PalmPoint", the name of
        // the tee set.
        std::string map = std::string(c.scene).substr(0, std::string(c.scene).size() - 3);
        GameObject* respawn = tees->GetRespawnTr(map);
        ASSERT_NE(respawn, nullptr) << c.scene;
        // Slightly above the ground, which lies at height 0 on the tee.
        EXPECT_NEAR(respawn->transform().position().y, 0.2f, 1e-4f);
        EXPECT_NE(s.world.FindWithTag("GolfTeePosition"), nullptr);
        EXPECT_NE(s.world.FindWithTag("CameraPoint"), nullptr);
        EXPECT_NE(tees->fieldSopt.Get(), nullptr);
        GameObject* guide = s.world.FindWithTag("FieldGuide");
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->GetChild(0)->name, "50");
        EXPECT_EQ(guide->GetChild(1)->name, "100");
        // The golf-tee model shrinks away at the shot.
        tees->SetupGolfTee(0, "");
        tees->SetActiveTee(0, true);
        tees->PlayAnimation(0);
        // Long enough for the shrinking to finish, as the scale is compared with exactly zero.
        s.world.RunFor(2.1f);
        EXPECT_EQ(tees->usedTees[0]->transform().localScale(), Vector3::zero()) << c.scene;
        // A ball at rest 12 yards past the 150 marker.
        EXPECT_NEAR(tees->GetDistance(along * 162 + across * 7), 162.f, 1e-3f) << c.scene;
    }
}

TEST(CourseContent, ABallLandsOnTheFairwayLayerAndFindsWaterAndOutOfBounds) {
    {
        CourseScene s("MiddleWater_00");
        // At 40 units per second downwards the ball needs at most 0.75 seconds for the 30 units
        // and flies no more than about 38 units on, so it comes down near z 137 at the furthest.
        auto* land = DropBall(s.world, {0, 30, 100}, {0, -40, 50})->GetComponent<Landing>();
        s.world.RunFor(1.5f, 0.02f);
        EXPECT_EQ(land->firstLayer, FieldDefine::FAIRWAY);
        // Dropped from rest above the water. Ten units take about 1.4 seconds under normal
        // gravity, which is why this run is longer.
        auto* wet = DropBall(s.world, {0, 10, 305})->GetComponent<Landing>();
        s.world.RunFor(2.f, 0.02f);
        ASSERT_FALSE(wet->triggers.empty());
        // Water is recognised by its layer and carries no tag; out of bounds, further down, is
        // recognised by its tag and stays on layer 0.
        EXPECT_EQ(wet->triggers[0], "Untagged/4");
    }
    {
        CourseScene s("PalmPoint_00");  // along +x: out of bounds lies along z
        // Moves sideways, since on this course the play runs along x and a ball flying along x
        // would stay on the course for longer.
        auto* out = DropBall(s.world, {200, 5, 0}, {0, 0, 70})->GetComponent<Landing>();
        s.world.RunFor(2.f, 0.02f);
        ASSERT_FALSE(out->triggers.empty());
        EXPECT_EQ(out->triggers[0], "OBArea/0");
    }
}

TEST(CourseFile, DamagedOrIncompleteFilesAreRefusedWithTheReason) {
    std::string base = ReadFile(SourceContent() / "courses" / "PracticeRange.course.json");
    std::string error;
    // The unchanged text must pass first. Otherwise a refusal below could come from the base file
    // and not from the edit.
    ASSERT_TRUE(CourseLoader::Parse(base, error)) << error;
    JsonValue doc = *JsonValue::Parse(base);

    // Edits a copy and turns it back into text, so the cases start from the same course and go
    // through the whole parser.
    auto edited = [&](const std::function<void(JsonValue&)>& edit) {
        JsonValue copy = doc;
        edit(copy);
        return copy.Dump();
    };
    // Get returns a const reference, so the cast is needed to edit the tee in place. The value
    // belongs to the copy being edited, which is not const itself.
    auto tee = [](JsonValue& d) -> JsonValue& { return const_cast<JsonValue&>(d.Get("tees")[0]); };
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each reason is a fragment of the expected message. Most name the exact place, such as
    // surfaces[1].surface, so the right check has to refuse the file and not just any check.
    const Case cases[] = {
        {base.substr(0, base.size() / 2), "is not JSON"},
        {"[1, 2]", "one JSON object"},
        {edited([](JsonValue& d) { d.Remove("scene"); }), "is missing 'scene'"},
        {edited([](JsonValue& d) { d.Set("version", 2); }), "version must be 1"},
        {edited([](JsonValue& d) { d.Set("direction", "-z"); }), "direction must be"},
        {edited([](JsonValue& d) { d.Set("surface", true); }), "unknown member 'surface'"},
        {edited([](JsonValue& d) { d.Set("surfaces", JsonValue::MakeArray()); }),
         "surfaces must hold at least one piece"},
        {edited([](JsonValue& d) {
             const_cast<JsonValue&>(d.Get("surfaces")[1]).Set("surface", "lava");
         }),
         "surfaces[1].surface names no known surface: 'lava'"},
        {edited([](JsonValue& d) {
             // One negative side among valid ones is enough for a refusal.
             JsonValue size = JsonValue::MakeArray();
             size.Push(1);
             size.Push(-1);
             size.Push(1);
             const_cast<JsonValue&>(d.Get("surfaces")[0]).Set("size", size);
         }),
         "surfaces[0].size must be positive"},
        {edited([](JsonValue& d) {
             const_cast<JsonValue&>(d.Get("outOfBounds")[0]).Set("center", "far");
         }),
         "outOfBounds[0].center must be an array of three numbers"},
        {edited([](JsonValue& d) { d.Set("tees", JsonValue::MakeArray()); }),
         "tees must hold at least one tee set"},
        {edited([&](JsonValue& d) {
             // The same tee twice gives two sets of one name, which would make a lookup by name
             // ambiguous.
             d.Set("tees", JsonValue(JsonValue::Array{tee(d), tee(d)}));
         }),
         "repeats the tee set 'PracticeRange'"},
        {edited([&](JsonValue& d) { tee(d).Remove("respawn"); }), "tees[0] is missing 'respawn'"},
        {edited(
             [&](JsonValue& d) { const_cast<JsonValue&>(tee(d).Get("markers")).Set("every", 0); }),
         "tees[0].markers must run from"},
        {edited([&](JsonValue& d) { tee(d).Set("markers", JsonValue::MakeArray()); }),
         "tees[0].markers must hold at least one marker"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CourseLoader::Parse(c.text, error)) << c.reason;
        // Searches for the fragment only, so the rest of the message may change without breaking
        // the test.
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "wanted: " << c.reason << "\n got: " << error;
    }
}

TEST(CourseFile, RegisteringSkipsARefusedFileAndNamesIt) {
    CoreTestWorld t;
    // A folder of its own under the world's data path, so that the counts below cover just the
    // three files placed here.
    auto dir = std::filesystem::path(t.world.dataPath()) / "content" / "courses";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(SourceContent() / "courses" / "EasyWarmUp.course.json",
                               dir / "EasyWarmUp.course.json");
    // Ends before the closing brace, so it fails as JSON before its missing members matter.
    std::ofstream(dir / "Broken.course.json") << "{\"format\": \"course\", \"version\": 1";
    // Not a course file by name, so it must be passed over and not counted.
    std::ofstream(dir / "notes.txt") << "not a course";
    // Returns the number of courses registered by this call: one good file out of three, as the
    // broken one does not stop the others.
    EXPECT_EQ(CourseLoader::RegisterAll(t.world, std::filesystem::path(t.world.dataPath()) / "content"), 1);
    EXPECT_TRUE(t.world.sceneManager().Has("EasyWarmUp_00"));
    EXPECT_TRUE(t.world.log.Contains("Broken.course.json"));
    EXPECT_TRUE(t.world.log.Contains("is not JSON"));
    // The same scene twice is refused the second time.
    EXPECT_EQ(CourseLoader::RegisterAll(t.world, std::filesystem::path(t.world.dataPath()) / "content"), 0);
    EXPECT_TRUE(t.world.log.Contains("registered already"));
}
