/*
 * Checks the caddie picture that reacts to a shot, returns to rest after three seconds and changes
 * over to the opponent's caddie. A fake catalog knows a single id; its display name is matched
 * against the panel's list to find the picture, and its custom data gives the time bonus. The
 * object tree is built by hand and initialised before each test, and time moves in frames of 0.1
 * s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MatchCatalog.h"
#include "game/ui/UIAvatar.h"

using namespace Engine;
using Vantor::EBallFlightType;
using Vantor::UI::UIAvatar;

namespace {

struct Caddies : MatchCatalog {
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        // The name equals the second entry of the list set up in SetUp, so this id leads to index
        // 1. Any other id has no name and finds no caddie.
        if (id == "Avatar-1") return "ALEXA";
        return std::nullopt;
    }
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        return id == "Avatar-1" && key == "TIME" ? 10.f : 0.f;
    }
};

struct Panel : ::testing::Test {
    World world;
    UIAvatar* avatar = nullptr;
    Image* image = nullptr;

    void SetUp() override {
        World::Scope scope(world);
        MatchCatalog::Install(world, std::make_unique<Caddies>());
        GameObject* root = CreateUiObject(world, "Avatar");
        GameObject* picture = CreateUiObject(world, "Caddie", root);
        // The x of 138 becomes the picture's origin, and its mirror image, -138, the position on
        // the other side.
        picture->GetComponent<RectTransform>()->SetAnchoredPosition({138, 0});
        image = picture->AddComponent<Image>();
        avatar = root->AddComponent<UIAvatar>();
        avatar->infos = {{"RONALD", {"ronald_rest", "ronald_shock", "ronald_happy"}},
                         {"ALEXA", {"alexa_rest", "alexa_shock", "alexa_happy"}}};
        // Called directly, without a world step, so the picture object and the list of caddies
        // have to exist by now.
        avatar->Initialize();
        avatar->currentAvatarIndex = 0;
    }
};

}  // namespace

TEST_F(Panel, ReactsByFlightTypeThenReturnsToTheRestingPicture) {
    struct Case {
        EBallFlightType type;
        const char* picture;
    };
    const Case cases[] = {{EBallFlightType::None, "ronald_rest"},
                          {EBallFlightType::Strait, "ronald_happy"},
                          {EBallFlightType::Push, "ronald_happy"},
                          {EBallFlightType::Fade, "ronald_happy"},
                          {EBallFlightType::Hook, "ronald_shock"},
                          {EBallFlightType::Slice, "ronald_shock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The scope covers one case, so the world is current both for the reaction and for the
        // frames that end it.
        World::Scope scope(world);
        avatar->OnUpdate(c.type, false);
        EXPECT_EQ(image->sprite, c.picture);
        world.RunFrames(29, 0.1f);  // 2.9 s
        EXPECT_EQ(image->sprite, c.picture);
        // Reaches 3.1 s, just past the three-second return. Each case thus ends at rest with no
        // return pending, and the next one starts clean.
        world.RunFrames(2, 0.1f);
        EXPECT_EQ(avatar->CurrentSprite(), "ronald_rest");
    }
}

TEST_F(Panel, PerfectShotsKeepThePictureAndNoCaddieShowsNothing) {
    World::Scope scope(world);
    // Set by hand, as no reaction has run yet and there would be no picture to compare with.
    image->sprite = "ronald_rest";
    avatar->OnUpdate(EBallFlightType::Strait, true);
    EXPECT_EQ(image->sprite, "ronald_rest");
    // The list holds two caddies, so 0 and 1 are valid and 2 is the first index past the end. Both
    // bad values must leave the picture untouched.
    for (int index : {-1, 2}) {
        avatar->currentAvatarIndex = index;  // none, or not one of the caddies
        avatar->OnUpdate(EBallFlightType::Hook, false);
        EXPECT_EQ(image->sprite, "ronald_rest");
    }
}

TEST_F(Panel, EveryReactionSchedulesItsOwnReturnToRest) {
    World::Scope scope(world);
    avatar->OnUpdate(EBallFlightType::Hook, false);
    world.RunFrames(20, 0.1f);
    // The second reaction comes at 2.0 s and does not cancel the first return. At 3.1 s the happy
    // picture has been up for only 1.1 s and is already replaced.
    avatar->OnUpdate(EBallFlightType::Fade, false);
    EXPECT_EQ(image->sprite, "ronald_happy");
    world.RunFrames(11, 0.1f);  // the first reaction's three seconds are up
    EXPECT_EQ(image->sprite, "ronald_rest");
}

TEST_F(Panel, TheOpponentsCaddieBringsItsTimeBonusAndItsPicture) {
    World::Scope scope(world);
    EXPECT_FLOAT_EQ(avatar->originImagePositionX, 138);
    EXPECT_FLOAT_EQ(avatar->toImagePositionX, -138);
    avatar->myAvatarIndex = 0;
    avatar->myTimeBonus = 2;
    avatar->SetOtherAvatar("Avatar-1");
    EXPECT_EQ(avatar->otherAvatarIndex, 1);
    EXPECT_FLOAT_EQ(avatar->otherTimeBonus, 10);
    // The flag picks whose bonus is added to the 20 seconds: 20 + 2 for the player, 20 + 10 for
    // the opponent.
    EXPECT_FLOAT_EQ(avatar->GetTimeBonus(20, true), 22);
    EXPECT_FLOAT_EQ(avatar->GetTimeBonus(20, false), 30);

    avatar->SetCurrentAvatar(false);
    // The change is not immediate: at 0.5 s the picture is still blank, and at 1.0 s the new
    // caddie is in place.
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(avatar->CurrentSprite(), "");  // slides in after 0.6 s
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(avatar->CurrentSprite(), "alexa_rest");

    // A caddie the catalog does not know hides the picture; the bonus stays.
    avatar->SetOtherAvatar("Avatar-unknown");
    EXPECT_EQ(avatar->otherAvatarIndex, -1);
    // The fake would answer 0 for this id, so a bonus of 10 shows that the catalog's figure is not
    // taken over when no caddie was found.
    EXPECT_FLOAT_EQ(avatar->otherTimeBonus, 10);
    avatar->SetCurrentAvatar(false);
    // No frame has run: with no valid caddie the picture is cleared at once, without waiting for
    // the slide.
    EXPECT_EQ(avatar->CurrentSprite(), "");
}
