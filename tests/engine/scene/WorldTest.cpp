/*
 * Tests the World as a container: separate worlds keep separate state, posted callbacks arrive on
 * later frames, and lookups stay right while the structure changes. World and GameObject keep
 * lookup answers between changes, so those tests ask once to fill the kept answer, make a change,
 * and compare the next answer with a fresh walk or a known component. World::Current matters to
 * code that is handed no World; it is set during a step and empty after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {
// The tests rely on the zero start: a world that has not touched its Counter must read 0.
struct Counter {
    int value = 0;
};
}  // namespace

TEST(World, TwoWorldsShareNothing) {
    World a({.name = "host", .seed = 7});
    World b({.name = "client", .seed = 7});
    // Statics gives one instance of the type per world, which stands in for a global variable.
    a.Statics<Counter>().value = 5;
    EXPECT_EQ(b.Statics<Counter>().value, 0);

    a.RunFrames(10, 0.1f);
    EXPECT_NEAR(a.time.time, 1.0, 1e-6);
    EXPECT_EQ(b.time.time, 0.0);

    a.random.Value();  // a draws once more than b from the same seed
    EXPECT_NE(a.random.Value(), b.random.Value());

    a.prefs().SetInt("Language", 3);
    EXPECT_FALSE(b.prefs().HasKey("Language"));
    EXPECT_NE(a.dataPath(), b.dataPath());

    a.CreateGameObject("only-in-a");
    EXPECT_EQ(b.Find("only-in-a"), nullptr);
}

TEST(World, CurrentIsTheWorldBeingStepped) {
    World a, b;
    struct Seen : Component {
        World* seen = nullptr;
        void Update() override { seen = &World::Current(); }
    };
    Seen* sa = a.CreateGameObject("x")->AddComponent<Seen>();
    Seen* sb = b.CreateGameObject("x")->AddComponent<Seen>();
    a.Step(0.02f);
    b.Step(0.02f);
    EXPECT_EQ(sa->seen, &a);
    EXPECT_EQ(sb->seen, &b);
    // Step takes the world off again when it returns, so nothing stays current between frames.
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(World, DispatcherDeliversDuringALaterFrameNeverInsideThePost) {
    World world;
    int calls = 0;
    world.dispatcher.Post([&] { ++calls; });
    // Post only queues; running the callback here would re-enter the caller in the middle of its
    // own work.
    EXPECT_EQ(calls, 0);
    world.Step(0.02f);
    EXPECT_EQ(calls, 1);

    // A callback posted while delivering waits for the next frame.
    world.dispatcher.Post([&] { world.dispatcher.Post([&] { calls += 10; }); });
    world.Step(0.02f);
    // The outer callback ran in this step but only queued the inner one, so the count stays at 1
    // until the next step adds 10.
    EXPECT_EQ(calls, 1);
    world.Step(0.02f);
    EXPECT_EQ(calls, 11);

    world.dispatcher.PostAfter(1.0, [&] { calls = -1; });
    // 0.9 s is short of the 1 s delay; the next 0.2 s crosses it.
    world.RunFor(0.9f, 0.1f);
    EXPECT_EQ(calls, 11);
    world.RunFor(0.2f, 0.1f);
    EXPECT_EQ(calls, -1);
}

TEST(World, RunUntilStopsAtTheConditionOrTheLimit) {
    World world;
    EXPECT_TRUE(world.RunUntil([&] { return world.time.time >= 2.0; }, 5.f, 0.1f));
    // The condition is checked between frames, so the clock may pass 2.0 by up to one 0.1 s frame.
    EXPECT_NEAR(world.time.time, 2.0, 0.11);
    EXPECT_FALSE(world.RunUntil([] { return false; }, 1.f, 0.1f));
}

TEST(World, PauseAndQuitReachLiveComponents) {
    World world;
    struct App : Component {
        std::vector<std::string> got;
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { got.push_back("quit"); }
    };
    auto* app = world.CreateGameObject("app")->AddComponent<App>();
    world.SetPaused(true);
    // Already paused, so this repeats no callback: only a change of state is reported.
    world.SetPaused(true);
    world.SetPaused(false);
    world.Quit();
    EXPECT_EQ(app->got, (std::vector<std::string>{"pause", "resume", "quit"}));
}

namespace {
struct Marker : Component {};
struct OtherMarker : Component {};
struct WithStatics {
    // A statics type whose construction asks for another.
    WithStatics() { World::Current().Statics<Counter>().value += 1; }
    int own = 7;
};

// What a lookup must answer: a fresh walk in hierarchy order.
std::vector<Marker*> Walk(World& w, bool includeInactive) {
    // Asks the objects directly through GetComponents, so it doesn't depend on the answer kept by
    // FindObjectsOfType that it is compared with.
    std::vector<Marker*> out;
    w.VisitObjects(
        [&](GameObject& g) {
            for (auto* m : g.GetComponents<Marker>()) out.push_back(m);
            // Returning true carries the visit on to the next object.
            return true;
        },
        includeInactive);
    return out;
}
}  // namespace

// Lookups keep their answer between structure changes; every kind of change
// gives the fresh answer at once.
TEST(World, LookupsFollowEveryStructureChange) {
    World w;
    World::Scope scope(w);
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b");
    GameObject* child = w.CreateGameObject("child", a);
    a->AddComponent<Marker>();
    b->AddComponent<OtherMarker>();
    Marker* onChild = child->AddComponent<Marker>();
    GameObject* copy = nullptr;
    // The changes run in order on one world and depend on each other: "instantiate" sets the copy
    // that "destroy an object" removes, and child has already moved under b when its marker is
    // destroyed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"add a component", [&] { b->AddComponent<Marker>(); }},
        {"deactivate a parent", [&] { a->SetActive(false); }},
        {"activate it again", [&] { a->SetActive(true); }},
        {"reparent", [&] { child->SetParent(b); }},
        {"reorder", [&] { b->transform().SetAsFirstSibling(); }},
        {"move to the persistent scene", [&] { w.DontDestroyOnLoad(b); }},
        {"instantiate", [&] { copy = w.Instantiate(*a); }},
        {"destroy a component", [&] {
             w.Destroy(onChild);
             // Destroy is deferred to the end of a frame, so the structure has not changed until
             // this step; DestroyImmediate needs none.
             w.Step(0.02f);
         }},
        {"destroy an object", [&] { w.DestroyImmediate(copy); }},
        {"create an object", [&] { w.CreateGameObject("c")->AddComponent<Marker>(); }},
        {"a second one on an object", [&] { a->AddComponent<Marker>(); }},
        {"one deep under an earlier root", [&] {
             w.CreateGameObject("deep", w.CreateGameObject("mid", a))->AddComponent<Marker>();
         }},
        {"destroy a tree", [&] {
             w.Destroy(a);
             w.Step(0.02f);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(w.FindObjectsOfType<Marker>(), Walk(w, false));  // fills the kept answer
        change();
        // Both forms are checked after each change, as the answers with and without inactive
        // objects differ, for example once a is deactivated.
        for (bool inactive : {false, true}) {
            std::vector<Marker*> fresh = Walk(w, inactive);
            EXPECT_EQ(w.FindObjectsOfType<Marker>(inactive), fresh);
            EXPECT_EQ(w.FindObjectOfType<Marker>(inactive), fresh.empty() ? nullptr : fresh[0]);
        }
    }
    // Statics made while another is being made keep both.
    EXPECT_EQ(w.Statics<WithStatics>().own, 7);
    EXPECT_EQ(w.Statics<Counter>().value, 1);
}

// A lookup asked from a callback in the middle of a change answers as a walk
// would at that moment: the children of an object being switched off are out,
// so are the objects of a scene being unloaded.
TEST(World, LookupsInsideCallbacksAnswerAsAWalk) {
    // One question put from inside a callback, with the lookup's answer and the walk's taken at
    // the same moment; compared later, they would describe a different structure.
    struct Asked {
        std::string when;
        std::vector<Marker*> found, walked;
    };
    struct Asker : Component {
        std::vector<Asked>* log = nullptr;
        void Ask(const char* when) {
            log->push_back({when, world().FindObjectsOfType<Marker>(), Walk(world(), false)});
        }
        void OnDisable() override { Ask("disable"); }
        void OnDestroy() override { Ask("destroy"); }
    };
    // Declared before the world so that it outlives it: the components may still report while the
    // world is being torn down.
    std::vector<Asked> log;
    World w;
    World::Scope scope(w);
    w.sceneManager().Register("Next", [](World& world, Scene&) {
        world.CreateGameObject("fresh")->AddComponent<Marker>();
    });
    GameObject* parent = w.CreateGameObject("parent", w.CreateGameObject("top"));
    parent->AddComponent<Asker>()->log = &log;
    w.CreateGameObject("child", parent)->AddComponent<Marker>();
    GameObject* kept = w.CreateGameObject("kept");
    kept->AddComponent<Marker>();
    w.DontDestroyOnLoad(kept);
    ASSERT_EQ(w.FindObjectsOfType<Marker>().size(), 2u);  // fills the kept answer

    parent->SetActive(false);  // the child's marker is still flagged active here
    // Adds no entry, since Asker reports only on disable and destroy.
    parent->SetActive(true);
    ASSERT_TRUE(w.sceneManager().LoadScene("Next"));
    w.Step(0.02f);
    ASSERT_EQ(log.size(), 3u);  // disable, then disable and destroy on unload
    for (const Asked& a : log) {
        SCOPED_TRACE(a.when);
        EXPECT_EQ(a.found, a.walked);
    }
    // Only the marker on kept remains; the child's went out together with its parent.
    EXPECT_EQ(log[0].found.size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<Marker>(), Walk(w, false));
    // The marker on kept survived the load, and the new scene brought one more.
    EXPECT_EQ(w.FindObjectsOfType<Marker>().size(), 2u);
}

namespace {
// A plain interface outside the Component hierarchy; GetComponent must find it by what the
// component also derives from.
struct Shape {
    virtual ~Shape() = default;
};
struct Round : Component, Shape {
    // Round has no state, so a new one is already a full copy.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Round>(); }
};
}  // namespace

// An object keeps GetComponent's answers; attaching, removing and copying
// components gives the fresh answer at once, for a class and an interface.
TEST(World, GetComponentFollowsTheObjectsComponents) {
    World w;
    World::Scope scope(w);
    GameObject* g = w.CreateGameObject("g");
    Round* first = nullptr;
    Round* second = nullptr;
    GameObject* copy = nullptr;
    // The expected answer is a function and the object a pointer to a pointer, because first,
    // second and copy are still null when the table is built and are set by the cases as they run.
    const struct {
        const char* change;
        std::function<void()> make;
        std::function<Round*()> expected;
        GameObject** on;
    } cases[] = {
        {"none yet", [] {}, [] { return nullptr; }, &g},
        {"one attached", [&] { first = g->AddComponent<Round>(); }, [&] { return first; }, &g},
        {"a second stays behind the first", [&] { second = g->AddComponent<Round>(); },
         [&] { return first; }, &g},
        {"the copy answers with its own", [&] { copy = w.Instantiate(*g); },
         [&] { return copy->GetComponents<Round>().front(); }, &copy},
        {"the first removed", [&] {
             w.Destroy(first);
             w.Step(0.02f);
         },
         [&] { return second; }, &g},
        {"the last removed", [&] {
             w.Destroy(second);
             w.Step(0.02f);
         },
         [] { return nullptr; }, &g},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        // In the first case this also keeps the answer "none", which attaching a component must
        // then replace.
        g->GetComponent<Round>();  // fills the kept answers before the change
        g->GetComponent<Shape>();
        k.make();
        GameObject* on = *k.on;
        Round* want = k.expected();
        EXPECT_EQ(on->GetComponent<Round>(), want);
        // The cast moves the pointer to the Shape part of the object and leaves null as null, so
        // the empty cases compare correctly too.
        EXPECT_EQ(on->GetComponent<Shape>(), static_cast<Shape*>(want));
    }
}
