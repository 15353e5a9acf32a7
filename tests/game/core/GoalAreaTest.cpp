/*
 * Checks that a goal volume reports a ball once when it enters and once when it leaves, and
 * switches its effects and sounds to match. GoalScene builds the volume with its effects and
 * collects the reports in a vector, then each test sends a ball through along z and runs the
 * world. The two flags given to the scene decide whether confetti and sounds play and whether the
 * confetti moves to the ball.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/core/GoalArea.h"
#include "tests/game/core/PropsTestWorld.h"

using namespace Engine;

namespace {

// A goal volume 20 deep around z 50 with its three effects.
struct GoalScene : PropsTestWorld {
    GoalScene(bool playEffectSound, bool keepConfetti) {
        GameObject* g = world.CreateGameObject("GoalArea");
        g->transform().SetPosition({0, 0, 50});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({20, 4, 20});
        // A trigger lets the ball roll through while still noticing it.
        box->SetIsTrigger(true);
        area = g->AddComponent<GoalArea>();
        area->isPlayEffectSound = playEffectSound;
        area->isNotConfettiEffectPosition = keepConfetti;
        auto effect = [&](const char* name, Vector3 at) {
            GameObject* e = world.CreateGameObject(name, g);
            e->transform().SetPosition(at);
            return e;
        };
        area->fieldAroundEffect = around = effect("FieldAround", {0, 0, 50});
        area->floatingCoinEffect = coin = effect("FloatingCoin", {0, 4, 50});
        area->confettiEffect = confetti = effect("Confetti", {0, 6, 50});
        // Sets the idle state that the first checks rely on: coin shown, the other two effects
        // hidden.
        area->ResetEffect();
        // The callback holds this scene's address, so the scene must not be copied or moved while
        // the area can still report.
        area->Setup([this](bool in) { reports.push_back(in); });
    }

    GoalArea* area = nullptr;
    GameObject *around = nullptr, *coin = nullptr, *confetti = nullptr;
    std::vector<bool> reports;
};

}  // namespace

TEST(GoalArea, ABallThatEntersAndLeavesIsReportedOnceEachWay) {
    struct Case {
        bool playEffectSound, keepConfetti;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "sound " << c.playEffectSound << " keep " << c.keepConfetti);
        GoalScene s(c.playEffectSound, c.keepConfetti);
        EXPECT_FALSE(s.around->activeSelf());
        EXPECT_TRUE(s.coin->activeSelf());
        EXPECT_FALSE(s.confetti->activeSelf());

        // Rolls in at 10 yards a second: inside for about two seconds.
        GameObject* ball = s.Ball({0, 0.5f, 30}, {0, 0, 10});
        // The volume spans z 40 to 60, so a ball from z 30 gets there after about one second, well
        // inside the limit of three.
        ASSERT_TRUE(s.world.RunUntil([&] { return !s.reports.empty(); }, 3.f));
        EXPECT_EQ(s.reports, std::vector<bool>{true});
        Vector3 entry = ball->transform().position();
        s.world.RunFor(1.f);  // still inside: nothing more
        EXPECT_EQ(s.reports, std::vector<bool>{true});
        EXPECT_TRUE(s.around->activeSelf());
        EXPECT_FALSE(s.coin->activeSelf());
        EXPECT_EQ(s.confetti->activeSelf(), c.playEffectSound);
        // The confetti jumps to 3 above the ball's entry point only when effects play and the
        // position is not kept. The z tolerance is wider because the ball is moving along z.
        if (c.playEffectSound && !c.keepConfetti) {
            EXPECT_NEAR(s.confetti->transform().position().y, entry.y + 3, 1e-3f);
            EXPECT_NEAR(s.confetti->transform().position().z, entry.z, 0.5f);
        } else {
            EXPECT_EQ(s.confetti->transform().position(), Vector3(0, 6, 50));
        }
        // The sound flag also governs the confetti, but not the field effect or the coin, which
        // switch in all three cases.
        EXPECT_EQ(s.Played(), c.playEffectSound
                                  ? (std::vector<std::string>{"PerfectScream", "ShotoutSuccess"})
                                  : std::vector<std::string>{});

        ASSERT_TRUE(s.world.RunUntil([&] { return s.reports.size() == 2; }, 3.f));
        EXPECT_EQ(s.reports, (std::vector<bool>{true, false}));
        EXPECT_FALSE(s.around->activeSelf());
        EXPECT_TRUE(s.coin->activeSelf());
        EXPECT_FALSE(s.confetti->activeSelf());
        s.world.RunFor(1.f);
        EXPECT_EQ(s.reports.size(), 2u);
    }
}

TEST(GoalArea, OtherCollidersAndMissingEffectsAreIgnored) {
    GoalScene s(true, false);
    // Same path as a real ball but with another tag, so the tag is what decides. Three seconds at
    // 10 a second carry it about 30, across the volume.
    s.Ball({0, 0.5f, 30}, {0, 0, 10})->tag = "Untagged";
    s.world.RunFor(3.f);
    EXPECT_TRUE(s.reports.empty());

    // Clears the references and not the objects. The calls below must then cope with having no
    // effect to switch or move, and the reports must still arrive.
    s.area->fieldAroundEffect.Reset();
    s.area->floatingCoinEffect.Reset();
    s.area->confettiEffect.Reset();
    s.area->ResetEffect();
    s.area->SetConfettiEffectPosition({1, 2, 3});
    s.Ball({0, 0.5f, 30}, {0, 0, 10});
    s.world.RunFor(4.f);
    EXPECT_EQ(s.reports, (std::vector<bool>{true, false}));
}
