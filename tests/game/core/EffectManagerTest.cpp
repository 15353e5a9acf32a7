/*
 * Checks how the effect manager finds named effects, shows them and hides them again when their
 * time is up. The fixture places three effects with fake particle systems and then the manager,
 * which gathers them. Show activates an effect and queues it in deleteEffects; a routine works
 * through that queue, counting each duration from the moment the effect before it was hidden.
 */
#include <gtest/gtest.h>

#include "game/core/EffectManager.h"
#include "game/core/EffectParticles.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Vantor::EffectManager;

namespace {

class FakeParticles : public Component, public EffectParticles {
public:
    // The lifetime given here is what the manager's set-up turns into the effect's Duration, as 2
    // seconds for "perfect".
    explicit FakeParticles(float lifetime) : lifetime_(lifetime) {}
    float StartLifetimeMultiplier() const override { return lifetime_; }

private:
    float lifetime_;
};

struct EffectScene : CoreTestWorld {
    EffectScene() {
        Effect("perfect", 2.f);
        Effect("water", 1.f);
        Effect("fail", 0.5f);
        manager = world.CreateGameObject("EffectManager")->AddComponent<EffectManager>();
        // The effects are in the scene before the manager, and one frame completes its start, so
        // tests can call Show at once.
        Frames(1);
    }
    EffectBase* Effect(const std::string& id, float lifetime) {
        GameObject* g = world.CreateGameObject(id + "FX");
        g->AddComponent<FakeParticles>(lifetime);
        auto* e = g->AddComponent<EffectBase>();
        e->id = id;
        return e;
    }
    EffectManager* manager = nullptr;
};

}  // namespace

TEST(EffectManager, TheScenesEffectsAreTakenInitialisedAndHidden) {
    EffectScene s;
    ASSERT_EQ(s.manager->effects.size(), 3u);
    for (auto& e : s.manager->effects) {
        EXPECT_FALSE(e->gameObject().activeSelf());
        EXPECT_NE(e->ParticleSystem, nullptr);
    }
    EXPECT_EQ(s.manager->GetParticle("perfect")->Duration, 2.f);
}

TEST(EffectManager, ShownEffectsHideInOrderEachItsDurationAfterThePrevious) {
    EffectScene s;
    EffectBase* perfect = s.manager->Show("perfect");
    ASSERT_NE(perfect, nullptr);
    EXPECT_TRUE(perfect->gameObject().activeSelf());
    s.world.RunFor(0.5f, 0.02f);
    // On its own, "water" would go at 1.5 s. Queued behind "perfect", which goes at 2 s, it stays
    // until 3 s.
    EffectBase* water = s.manager->Show("water");
    ASSERT_NE(water, nullptr);

    s.world.RunFor(1.4f, 0.02f);  // 1.9 s after the first was shown
    EXPECT_TRUE(perfect->gameObject().activeSelf());
    s.world.RunFor(0.2f, 0.02f);  // 2.1 s
    EXPECT_FALSE(perfect->gameObject().activeSelf());
    EXPECT_TRUE(water->gameObject().activeSelf());
    s.world.RunFor(0.8f, 0.02f);  // 2.9 s: less than a second after the first went
    EXPECT_TRUE(water->gameObject().activeSelf());
    s.world.RunFor(0.2f, 0.02f);  // 3.1 s
    EXPECT_FALSE(water->gameObject().activeSelf());
    EXPECT_FALSE(s.manager->bLoop);
    EXPECT_TRUE(s.manager->deleteEffects.empty());
}

TEST(EffectManager, AVisibleEffectIsNotShownOrQueuedTwiceAndUnknownIdsAreLogged) {
    EffectScene s;
    ASSERT_NE(s.manager->Show("fail"), nullptr);
    // Null stands for an effect that is already visible as well as for an unknown id; the unknown
    // id is also logged.
    EXPECT_EQ(s.manager->Show("fail"), nullptr);
    EXPECT_EQ(s.manager->deleteEffects.size(), 1u);
    EXPECT_EQ(s.manager->Show("confetti"), nullptr);
    EXPECT_TRUE(s.world.log.Contains("EffectManager : Find not 'confetti' effect class"));
    s.world.RunFor(0.6f, 0.02f);
    EXPECT_NE(s.manager->Show("fail"), nullptr);  // hidden again: it can be shown
}

TEST(EffectManager, HidingResumesAfterTheManagerWasSwitchedOff) {
    EffectScene s;
    EffectBase* fail = s.manager->Show("fail");
    s.manager->gameObject().SetActive(false);
    s.world.RunFor(1.f, 0.02f);
    EXPECT_TRUE(fail->gameObject().activeSelf());  // its routine stopped with it
    s.manager->gameObject().SetActive(true);
    // Showing another effect starts the routine again with "fail" still first in the queue. Its
    // 0.5 s and the 1 s of "water" end within the 1.6 s that follow.
    s.manager->Show("water");
    s.world.RunFor(1.6f, 0.02f);
    EXPECT_FALSE(fail->gameObject().activeSelf());
    EXPECT_FALSE(s.manager->GetParticle("water")->gameObject().activeSelf());
}
