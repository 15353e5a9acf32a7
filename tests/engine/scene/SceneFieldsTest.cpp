#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"

using namespace Engine;

namespace {

// A template as the scene sets it, with runtime state of its own.
class Launcher : public Cloneable<Launcher> {
public:
    int power = 1;              // scene-set
    std::vector<int> lanes;     // scene-set, runtime parts dropped on copy
    int shotsFired = 0;         // runtime
    std::vector<int> inFlight;  // runtime

    static constexpr auto kSceneFields = SceneFields<Launcher>(&Launcher::power, &Launcher::lanes);
    void FinishClone(const Launcher&) {
        for (int& lane : lanes) lane = lane < 0 ? 0 : lane;  // negative: a running lane
    }
};

// Its own field after its base class's list.
class AimedLauncher : public Cloneable<AimedLauncher, Launcher> {
public:
    float aim = 0;
    float lastAim = 0;  // runtime
    static constexpr auto kSceneFields =
        SceneFields<AimedLauncher>(Launcher::kSceneFields, &AimedLauncher::aim);
};

TEST(SceneFields, InstantiateTakesTheListedFieldsAndStartsTheRestFresh) {
    World world;
    GameObject* original = world.CreateGameObject("Launcher");
    auto* l = original->AddComponent<Launcher>();
    l->power = 7;
    l->lanes = {3, -1};
    l->shotsFired = 12;
    l->inFlight = {1, 2};
    auto* a = original->AddComponent<AimedLauncher>();
    a->power = 9;
    a->aim = 0.25f;
    a->lastAim = 5;
    a->shotsFired = 4;
    a->SetEnabled(false);

    GameObject* copy = world.Instantiate(*original);
    auto* cl = copy->GetComponent<Launcher>();
    ASSERT_NE(cl, nullptr);
    ASSERT_NE(cl, l);
    EXPECT_EQ(cl->power, 7);
    EXPECT_EQ(cl->lanes, (std::vector<int>{3, 0}));  // FinishClone ran on the copy
    EXPECT_EQ(l->lanes, (std::vector<int>{3, -1}));  // and not on the template
    EXPECT_EQ(cl->shotsFired, 0);
    EXPECT_TRUE(cl->inFlight.empty());
    EXPECT_TRUE(cl->enabled());

    auto* ca = copy->GetComponent<AimedLauncher>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->power, 9);  // the base class's field
    EXPECT_EQ(ca->aim, 0.25f);
    EXPECT_EQ(ca->lastAim, 0.f);
    EXPECT_EQ(ca->shotsFired, 0);
    EXPECT_FALSE(ca->enabled());  // a disabled component is copied disabled
}

}  // namespace
