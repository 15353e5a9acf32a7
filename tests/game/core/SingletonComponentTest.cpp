#include <gtest/gtest.h>

#include "game/core/SingletonComponent.h"

using namespace Engine;

namespace Vantor {
class GameSetting : public SingletonComponent<GameSetting> {
public:
    void Awake() override {
        SingletonComponent::Awake();
        if (isInstance) return;  // a duplicate doesn't set itself up
        ++setups;
    }
    bool duplicate() const { return isInstance; }
    int setups = 0;
};
}  // namespace Vantor

using Vantor::GameSetting;

TEST(SingletonComponent, FirstCreatedWinsAndTheDuplicateObjectGoes) {
    World world;
    World::Scope scope(world);
    int raised = 0;
    GameSetting::InstanceSet().Add([&] { ++raised; });

    GameObject* first = world.CreateGameObject("first");
    GameObject* second = world.CreateGameObject("second");
    auto* a = first->AddComponent<GameSetting>();
    auto* b = second->AddComponent<GameSetting>();
    EXPECT_FALSE(a->duplicate());
    EXPECT_TRUE(b->duplicate());
    EXPECT_EQ(b->setups, 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameSetting::Instance(), a);

    Ref<GameObject> secondRef = second;
    world.Step(0.02f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameSetting::Instance(), a);
}

TEST(SingletonComponent, InstanceCreatesAnObjectNamedAfterTheType) {
    World world;
    World::Scope scope(world);
    GameSetting* s = GameSetting::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name, "GameSetting");
    EXPECT_EQ(s->gameObject().GetComponents<GameSetting>().size(), 1u);
    EXPECT_EQ(s->setups, 1);
    EXPECT_EQ(GameSetting::Instance(), s);
}

TEST(SingletonComponent, LookupRegistersAnExistingObjectBeforeItsOwnCreationStep) {
    World world;
    World::Scope scope(world);
    GameObject* g = world.CreateGameObject("holder");
    g->SetActive(false);
    g->AddComponent<GameSetting>();  // asleep: inactive
    g->SetActive(true);              // wakes and registers
    EXPECT_EQ(GameSetting::Instance(), g->GetComponent<GameSetting>());
}

TEST(SingletonComponent, AfterASceneChangeTheNewScenesInstanceIsUsed) {
    World world;
    World::Scope scope(world);
    world.sceneManager().Register(
        "A", [](World& w, Scene&) { w.CreateGameObject("settingA")->AddComponent<GameSetting>(); });
    world.sceneManager().Register(
        "B", [](World& w, Scene&) { w.CreateGameObject("settingB")->AddComponent<GameSetting>(); });
    world.sceneManager().LoadScene("A");
    world.Step(0.02f);
    EXPECT_EQ(GameSetting::Instance()->gameObject().name, "settingA");
    world.sceneManager().LoadScene("B");
    world.Step(0.02f);
    EXPECT_EQ(GameSetting::Instance()->gameObject().name, "settingB");
}

TEST(SingletonComponent, EachWorldHasItsOwn) {
    World a, b;
    GameSetting* sa;
    GameSetting* sb;
    {
        World::Scope scope(a);
        sa = GameSetting::Instance();
    }
    {
        World::Scope scope(b);
        sb = GameSetting::Instance();
        EXPECT_EQ(GameSetting::Instance(), sb);
    }
    EXPECT_NE(sa, sb);
    EXPECT_EQ(&sa->world(), &a);
}
