#include <gtest/gtest.h>

#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// The base scoring of a turn end, by surface and rule.
TEST(Mode, ScoresOnlyFieldInShotsThroughTheRule) {
    Device d{"mode"};
    World::Scope scope(d.world);
    GameObject* golferObj = MakeGolfer(d.world);
    Golfer* golfer = golferObj->GetComponent<Golfer>();
    struct Case {
        EFieldType field;
        bool fieldIn;
        bool fairway;
    };
    const Case cases[] = {
        {EFieldType::Fairway, true, true},
        {EFieldType::Fairway2, true, true},
        {EFieldType::Rough, true, false},
        {EFieldType::Road, true, false},
        {EFieldType::Bunker, true, false},
        {EFieldType::Rock, true, false},
        {EFieldType::Hazard, false, false},
        {EFieldType::None, false, false},
        {static_cast<EFieldType>(16), false, false},  // grass has no field type of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        golfer->TurnInfo().Reset();
        d.mode->OnTurnEnd(golfer, 200.4f, c.field, false);
        EXPECT_EQ(golfer->TurnInfo().IsFields, std::vector<bool>{c.fieldIn});
        EXPECT_EQ(golfer->TurnInfo().TotalDistance(), c.fieldIn ? 200 : 0);
        EXPECT_EQ(golfer->TurnInfo().inFairwayCount, c.fairway ? 1 : 0);
    }
}

TEST(Mode, LongHitRuleKeepsTheLongestDriveAsTheScore) {
    Device d{"longhit"};
    World::Scope scope(d.world);
    GameObject* ruleObj = d.world.CreateGameObject("LongHit");
    d.mode->SetRule(ruleObj->AddComponent<Engine::Component>());
    EXPECT_EQ(d.mode->RuleType(), ERuleType::LongHit);
    Golfer* golfer = MakeGolfer(d.world)->GetComponent<Golfer>();
    d.mode->OnTurnEnd(golfer, 300.f, EFieldType::Fairway, false);
    d.mode->OnTurnEnd(golfer, 200.f, EFieldType::Rough, false);
    EXPECT_EQ(golfer->TurnInfo().TotalDistance(), 300);
    EXPECT_EQ(golfer->TurnInfo().BestDistance(), 200);
    d.mode->SetRule(nullptr);
    EXPECT_EQ(d.mode->RuleType(), ERuleType::AddOn);
}

}  // namespace
