/*
 * Checks which component becomes a world's single instance: the first one created, or one that
 * Instance() makes when there is none. The tests follow that choice through duplicates, inactive
 * objects, scene changes and separate worlds. Instance() answers for the world whose World::Scope
 * is open, so each test opens a scope before its first lookup.
 */
#include <gtest/gtest.h>

#include "game/core/SingletonComponent.h"

using namespace Engine;

namespace {
// A manager of the test's own; its name is what Instance() names objects by.
class TestSetting : public SingletonComponent<TestSetting> {
public:
    void Awake() override {
        SingletonComponent::Awake();
        // The base Awake has to run first because it decides this flag, which is true on the
        // duplicate and false on the component that holds the place.
        if (isInstance) return;  // a duplicate doesn't set itself up
        ++setups;
    }
    bool duplicate() const { return isInstance; }
    int setups = 0;
};
}  // namespace

TEST(SingletonComponent, FirstCreatedWinsAndTheDuplicateObjectGoes) {
    World world;
    World::Scope scope(world);
    int raised = 0;
    // Added before either component exists, so the count covers both creations; it ends at 1
    // because the duplicate raises nothing.
    TestSetting::InstanceSet().Add([&] { ++raised; });

    GameObject* first = world.CreateGameObject("first");
    GameObject* second = world.CreateGameObject("second");
    auto* a = first->AddComponent<TestSetting>();
    auto* b = second->AddComponent<TestSetting>();
    EXPECT_FALSE(a->duplicate());
    EXPECT_TRUE(b->duplicate());
    EXPECT_EQ(b->setups, 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(TestSetting::Instance(), a);

    // The Ref turns false once its object is destroyed, so it can be tested after the step, when
    // the raw pointers to the duplicate must no longer be used.
    Ref<GameObject> secondRef = second;
    world.Step(0.02f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(TestSetting::Instance(), a);
}

TEST(SingletonComponent, InstanceCreatesAnObjectNamedAfterTheType) {
    World world;
    World::Scope scope(world);
    TestSetting* s = TestSetting::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name, "TestSetting");
    EXPECT_EQ(s->gameObject().GetComponents<TestSetting>().size(), 1u);
    // No step has run yet: Instance() returns a component that is already awake and set up.
    EXPECT_EQ(s->setups, 1);
    EXPECT_EQ(TestSetting::Instance(), s);
}

TEST(SingletonComponent, LookupRegistersAnExistingObjectBeforeItsOwnCreationStep) {
    World world;
    World::Scope scope(world);
    GameObject* g = world.CreateGameObject("holder");
    g->SetActive(false);
    g->AddComponent<TestSetting>();  // asleep: inactive
    g->SetActive(true);              // wakes and registers
    EXPECT_EQ(TestSetting::Instance(), g->GetComponent<TestSetting>());
}

TEST(SingletonComponent, AfterASceneChangeTheNewScenesInstanceIsUsed) {
    World world;
    World::Scope scope(world);
    world.sceneManager().Register(
        "A", [](World& w, Scene&) { w.CreateGameObject("settingA")->AddComponent<TestSetting>(); });
    world.sceneManager().Register(
        "B", [](World& w, Scene&) { w.CreateGameObject("settingB")->AddComponent<TestSetting>(); });
    world.sceneManager().LoadScene("A");
    world.Step(0.02f);
    EXPECT_EQ(TestSetting::Instance()->gameObject().name, "settingA");
    // Leaving scene A has to free the place its setting held, or the one in B would count as a
    // duplicate and be removed.
    world.sceneManager().LoadScene("B");
    world.Step(0.02f);
    EXPECT_EQ(TestSetting::Instance()->gameObject().name, "settingB");
}

TEST(SingletonComponent, EachWorldHasItsOwn) {
    World a, b;
    TestSetting* sa;
    TestSetting* sb;
    {
        World::Scope scope(a);
        sa = TestSetting::Instance();
    }
    {
        World::Scope scope(b);
        sb = TestSetting::Instance();
        EXPECT_EQ(TestSetting::Instance(), sb);
    }
    // The scopes above have closed, but both instances live on with their worlds, so the pointers
    // can still be compared.
    EXPECT_NE(sa, sb);
    EXPECT_EQ(&sa->world(), &a);
}
