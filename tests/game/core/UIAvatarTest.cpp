/*
 * Checks which reaction picture the avatar panel shows after a shot and when it goes back to the
 * default one. The fixture fills the panel's fields by hand; a test then calls OnUpdate with a
 * flight type and runs the world's frames to let the reaction time out. CurrentPicture is an index
 * into pictures, or -1 while no reaction shows.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/UIAvatar.h"

using namespace Engine;
using Vantor::EBallFlightType;
using Vantor::UI::UIAvatar;

namespace {

struct Panel : ::testing::Test {
    World world;
    UIAvatar* avatar = nullptr;
    Image* image = nullptr;

    void SetUp() override {
        World::Scope scope(world);
        GameObject* g = world.CreateGameObject("avatarComp");
        image = g->AddComponent<Image>();
        avatar = g->AddComponent<UIAvatar>();
        avatar->avatarId = "caddie_01";
        avatar->pictures = {"caddie_01_sad", "caddie_01_shock", "caddie_01_happy"};
        avatar->defaultPicture = "caddie_01";
        avatar->image = image;
    }
};

}  // namespace

TEST_F(Panel, ReactsByFlightTypeThenReturnsToTheDefaultPicture) {
    struct Case {
        EBallFlightType type;
        int picture;
    };
    // The numbers index the pictures set above: 0 sad, 1 shock, 2 happy.
    const Case cases[] = {{EBallFlightType::None, 0}, {EBallFlightType::Strait, 2},
                          {EBallFlightType::Push, 2}, {EBallFlightType::Fade, 2},
                          {EBallFlightType::Hook, 1}, {EBallFlightType::Slice, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        World::Scope scope(world);
        avatar->OnUpdate(c.type, false);
        EXPECT_EQ(avatar->CurrentPicture(), c.picture);
        EXPECT_EQ(image->sprite, avatar->pictures[c.picture]);
        world.RunFrames(29, 0.1f);  // 2.9 s
        EXPECT_EQ(avatar->CurrentPicture(), c.picture);
        // 31 frames make 3.1 s, so the reaction ends between 2.9 s and 3.1 s.
        world.RunFrames(2, 0.1f);
        EXPECT_EQ(avatar->CurrentPicture(), -1);
        EXPECT_EQ(image->sprite, "caddie_01");
    }
}

TEST_F(Panel, PerfectShotsAndPanelsWithoutACaddieShowNoReaction) {
    World::Scope scope(world);
    avatar->OnUpdate(EBallFlightType::Strait, true);
    EXPECT_EQ(avatar->CurrentPicture(), -1);
    // Hook would otherwise show picture 1, so the empty id alone holds the reaction back.
    avatar->avatarId.clear();
    avatar->OnUpdate(EBallFlightType::Hook, false);
    EXPECT_EQ(avatar->CurrentPicture(), -1);
}

TEST_F(Panel, ALaterShotRestartsTheWait) {
    World::Scope scope(world);
    avatar->OnUpdate(EBallFlightType::Hook, false);
    world.RunFrames(20, 0.1f);
    avatar->OnUpdate(EBallFlightType::Fade, false);
    // Now 4 s after the first shot but only 2 s after the second; a first wait still running would
    // have restored the default.
    world.RunFrames(20, 0.1f);
    EXPECT_EQ(avatar->CurrentPicture(), 2);  // the first wait no longer applies
    world.RunFrames(15, 0.1f);
    EXPECT_EQ(avatar->CurrentPicture(), -1);
}
